#include "game/features/LineFeature.h"

#include "game/drawing/GameScriptManager.h"

namespace Korvane::Crellune::Logic {

void LineFeature::OnClickBegan(GameScriptManager&, const PointerSample&) {}

void LineFeature::OnClickReleased(GameScriptManager&, const PointerSample&) {}

void LineFeature::OnPointer(GameScriptManager&, const PointerSample& pointer) {
    if (LineScript* line = currentLine.Get(); line && pointer.hasWorldPoint)
        line->AddPoint(pointer.worldPoint);
}

void LineFeature::OnPointerLost(GameScriptManager&) {
    currentLine.Reset();
}

} // namespace Korvane::Crellune::Logic
