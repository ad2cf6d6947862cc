/*
 * Converts between screen pixels and an element's local space by way of world space: the root
 * canvas handles the screen side and the element's Transform the local side.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI::RectTransformUtility {

namespace {
Canvas* RootCanvasOf(const RectTransform* rect) {
    Canvas* found = nullptr;
    // Walks to the top without stopping, so the outermost enabled canvas wins over nested ones.
    for (Transform* t = rect ? rect->transform() : nullptr; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}
} // namespace

bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, Vector2& local) {
    Canvas* canvas = RootCanvasOf(rect);
    Vector3 world;
    if (!canvas || !canvas->ScreenToWorld(screen, world)) return false;
    // A null rect has no canvas and has already returned above.
    Vector3 l = rect->transform()->InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, local)) return false;
    Rect r = rect->rect();
    // Points exactly on an edge count as inside.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 WorldToScreenPoint(RectTransform* rect, const Vector3& world) {
    Canvas* canvas = RootCanvasOf(rect);
    // Without a canvas the world x and y are returned as they are.
    return canvas ? canvas->WorldToScreen(world) : Vector2{world.x, world.y};
}

} // namespace Korvane::Engine::UI::RectTransformUtility
