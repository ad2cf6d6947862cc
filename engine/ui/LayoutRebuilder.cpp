/*
 * Walks a tree of transforms and brings rectangles, fitters and grids up to date, parents first.
 * An inactive object ends the walk for its whole subtree.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

void LayoutRebuilder::UpdateTree(Transform* t, bool force) {
    if (!t) return;
    GameObject* o = t->gameObject();
    if (!o || !o->IsAlive() || !o->activeSelf()) return;
    if (auto* rt = o->GetComponent<RectTransform>()) {
        // The order matters: the rectangle is synced first, then the fitter runs, and the grid
        // reads the resulting size. Children follow, since the grid has just placed them.
        rt->Sync();
        const RectTransform::Parts& parts = rt->parts();
        if (ContentSizeFitter* fitter = parts.fitter.Get()) fitter->Rebuild();
        if (GridLayoutGroup* grid = parts.grid.Get()) grid->Rebuild(force);
    }
    for (Transform* child : t->Children()) UpdateTree(child, force);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || !layoutRoot->IsAlive()) return;
    UpdateTree(layoutRoot->transform(), true);
}

// Only sets a flag; the children move when the grid's Rebuild next runs.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->IsAlive()) return;
    if (auto* grid = rect->GetComponent<GridLayoutGroup>()) grid->SetDirty();
}

} // namespace Korvane::Engine::UI
