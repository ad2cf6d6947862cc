/*
 * Finds the graphics under a screen point by ordering the canvases, turning the point into a world
 * position on each, and testing its items from last drawn to first. The order of the results
 * therefore comes from the order of the walk, with no sort of the hits themselves. RaycastTopmost
 * takes the first entry of that list.
 */
#include "engine/ui/Raycaster.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

namespace {

struct CanvasKey {
    int overlay = 0;
    float cameraDepth = 0;
    int layerValue = 0;
    int sortingOrder = 0;
    bool onScreen = true;
};

// An overlay canvas, or one without an event camera, keeps depth 0 and counts as on screen.
CanvasKey KeyOf(const Canvas* c) {
    CanvasKey k;
    k.overlay = c->IsOverlay() ? 1 : 0;
    if (!k.overlay)
        if (Camera* cam = c->eventCamera()) {
            CanvasCamera::View v = CanvasCamera::Describe(cam);
            k.cameraDepth = v.depth;
            k.onScreen = v.rendersToScreen;
        }
    k.layerValue = SortingLayer::GetLayerValueFromID(c->sortingLayerID);
    k.sortingOrder = c->sortingOrder;
    return k;
}

// The first field that differs decides, so an overlay canvas with order 0 is above a camera canvas
// with order 100. Equal keys give false both ways, which the sort requires.
bool Above(const CanvasKey& a, const CanvasKey& b) {
    if (a.overlay != b.overlay) return a.overlay > b.overlay;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.layerValue != b.layerValue) return a.layerValue > b.layerValue;
    return a.sortingOrder > b.sortingOrder;
}

bool Hits(const CanvasItem& item, Transform* root, const Vector3& world) {
    Graphic* g = item.graphic;
    if (!g->raycastTarget || !item.blocksRaycasts || !g->rectTransform()) return false;
    Transform* t = g->transform();
    Vector3 s = t->lossyScale();
    // A graphic scaled to zero has no usable inverse, so it is rejected before the point is taken
    // into its local space.
    if (s.x == 0 || s.y == 0) return false;
    if (item.clipped) {
        Vector3 r = root->InverseTransformPoint(world);
        const Rect& c = item.clip;
        // The clip is in the root's local space, and its maximum edges lie outside: a point
        // exactly at xMax misses.
        if (r.x < c.xMin() || r.x >= c.xMax() || r.y < c.yMin() || r.y >= c.yMax()) return false;
    }
    Vector3 local = t->InverseTransformPoint(world);
    return g->Raycast({local.x, local.y});
}

} // namespace

std::vector<Canvas*> CanvasesTopmostFirst() {
    std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases(); // creation order
    std::vector<std::pair<CanvasKey, Canvas*>> keyed;
    for (Canvas* c : canvases)
        if (CanvasKey k = KeyOf(c); k.onScreen) keyed.push_back({k, c}); // a canvas drawn into a texture is not on screen
    // Later canvases are above earlier ones with equal keys.
    std::reverse(keyed.begin(), keyed.end());
    // The sort has to be stable to keep the reversed order among equal keys: A created before B is
    // reversed to B, A and stays so.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return Above(a.first, b.first); });
    std::vector<Canvas*> out;
    for (auto& [k, c] : keyed) out.push_back(c);
    return out;
}

std::vector<RaycastResult> RaycastAll(Vector2 screen) {
    std::vector<RaycastResult> results;
    std::vector<CanvasItem> items;
    for (Canvas* canvas : CanvasesTopmostFirst()) {
        Vector3 world;
        // A canvas that cannot map the point is skipped, and the ones beneath it are still tested.
        if (!canvas->ScreenToWorld(screen, world)) continue;
        items.clear();
        CollectCanvasItems(canvas, items);
        Transform* root = canvas->transform();
        // Items come in drawing order, so the reverse walk meets the topmost graphic first.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (Hits(*it, root, world)) results.push_back({it->graphic->gameObject(), it->graphic, screen, world});
    }
    return results;
}

RaycastResult RaycastTopmost(Vector2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? RaycastResult{} : all.front();
}

} // namespace Korvane::Engine::UI
