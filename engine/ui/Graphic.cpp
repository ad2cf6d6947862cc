/*
 * Gives graphics their alpha, rectangle, root canvas and default hit test by looking up components
 * on the object and its ancestors.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

float Graphic::GetAlpha() const {
    if (auto* group = GetComponent<CanvasGroup>()) return group->alpha;
    return color.a;
}

void Graphic::SetAlpha(float a) {
    if (GetComponent<CanvasGroup>()) return; // the group on this object takes the tween
    color.a = a;
}

RectTransform* Graphic::rectTransform() const {
    // The cached rectangle counts only while it belongs to this object; otherwise it is looked up
    // again.
    if (RectTransform* r = cachedRect.Get(); r && r->gameObject() == gameObject()) return r;
    RectTransform* r = GetComponent<RectTransform>();
    cachedRect = r;
    return r;
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // Climbs to the top without stopping, so the outermost enabled canvas wins.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

bool Graphic::Raycast(Vector2 localPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Rect r = rt->rect();
    // The upper edges are excluded, so neighbours sharing an edge are not both hit there.
    return localPoint.x >= r.xMin() && localPoint.x < r.xMax() && localPoint.y >= r.yMin() && localPoint.y < r.yMax();
}

} // namespace Korvane::Engine::UI
