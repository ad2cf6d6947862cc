/*
 * Flattens a canvas tree into a list of graphics in drawing order, each with the opacity, raycast
 * flag, clip and cached layer it inherits. Walk goes depth first and hands its state down by
 * value, so what one branch changes never reaches its siblings. On each object the layer, groups
 * and mask are applied before its graphics are added, so they affect the object's own graphics as
 * well as its children.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/render/CachedLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

namespace {

struct Inherited {
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    const CachedLayer* layer = nullptr;
};

Rect Intersect(const Rect& a, const Rect& b) {
    // Spans 0 to 100 and 60 to 200 give start 60 and width 40. Without overlap the size is clamped
    // to 0, so the clip is empty, not negative.
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Walk(Transform* t, Transform* root, Inherited state, std::vector<CanvasItem>& out) {
    GameObject* o = t->gameObject();
    // Skips the whole subtree, so checking the object's own flag is enough further down.
    if (!o->activeSelf()) return;
    // Only RectTransforms take part in a canvas; a plain object in between just passes through.
    auto* rt = o->GetComponent<RectTransform>();
    if (!rt) {
        for (Transform* child : t->Children()) Walk(child, root, state, out);
        return;
    }
    const RectTransform::Parts& parts = rt->parts();
    if (CachedLayer::AnyEnabled())
        if (CachedLayer* layer = o->GetComponent<CachedLayer>(); layer && layer->enabled()) state.layer = layer;
    // An enabled group that ignores its parents resets the inherited values before applying its
    // own.
    for (auto& ref : parts.groups) {
        CanvasGroup* g = ref.Get();
        if (!g || !g->enabled()) continue;
        if (g->ignoreParentGroups) state.alpha = 1, state.blocks = true;
        state.alpha *= Mathf::Clamp01(g->alpha);
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    if (RectMask2D* mask = parts.mask.Get(); mask && mask->enabled()) {
        {
            Vector3 c[4];
            rt->GetWorldCorners(c);
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (auto& w : c) {
                // Clips are kept in the root's local space so that nested masks can be
                // intersected. A rotated mask clips to the box around its corners.
                Vector3 l = root->InverseTransformPoint(w);
                x0 = std::min(x0, l.x), y0 = std::min(y0, l.y), x1 = std::max(x1, l.x), y1 = std::max(y1, l.y);
            }
            Rect r{x0, y0, x1 - x0, y1 - y0};
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        }
    }
    for (auto& ref : parts.graphics) {
        Graphic* g = ref.Get();
        if (!g || !g->enabled()) continue;
        // Added before the children, so a parent's graphics lie beneath them.
        out.push_back({g, state.alpha, state.blocks, state.clipped, state.clip, state.layer});
    }
    for (Transform* child : t->Children()) Walk(child, root, state, out);
}

} // namespace

// Appends to out without clearing it; a caller that reuses a list must empty it first.
void CollectCanvasItems(Canvas* root, std::vector<CanvasItem>& out) {
    if (!root || !root->isActiveAndEnabled()) return;
    Transform* t = root->transform();
    Walk(t, t, {}, out);
}

} // namespace Korvane::Engine::UI
