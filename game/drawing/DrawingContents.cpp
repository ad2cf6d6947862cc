/*
 * Resolves drawing states by catalogue index: Current hands the selected index to At, which tests
 * the range before indexing, so a negative or too large index gives null and callers must check
 * for it.
 */
#include "game/drawing/DrawingContents.h"

#include "game/album/ShapesManager.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic {

void DrawingContents::Awake() { currentSortingOrder = 0; }

History* DrawingContents::GetHistory() const { return GetComponent<History>(); }

DrawingContents* AreaScript::At(int index) {
    if (index < 0 || index >= static_cast<int>(shapesDrawingContents.size())) return nullptr;
    return shapesDrawingContents[static_cast<size_t>(index)].Get();
}

DrawingContents* AreaScript::Current() {
    return ShapesManager::instance ? At(ShapesManager::instance->lastSelectedShape) : nullptr;
}

} // namespace Korvane::Crellune::Logic
