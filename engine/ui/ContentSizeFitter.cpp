/*
 * Resizes the object's RectTransform, axis by axis, to the preferred size its GridLayoutGroup
 * reports, and does nothing when either component is absent or the grid is disabled.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

void ContentSizeFitter::Rebuild() {
    if (!isActiveAndEnabled()) return;
    auto* rt = GetComponent<RectTransform>();
    auto* grid = GetComponent<GridLayoutGroup>();
    if (!rt || !grid || !grid->enabled()) return;
    Vector2 want = grid->PreferredSize();
    Vector2 size = rt->size();
    // An axis that already matches is not written, so a settled layout triggers no further resize.
    if (horizontalFit == FitMode::PreferredSize && size.x != want.x)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
    if (verticalFit == FitMode::PreferredSize && size.y != want.y)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
}

} // namespace Korvane::Engine::UI
