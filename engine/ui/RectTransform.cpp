/*
 * Works out a UI element's rectangle from its anchors, size delta and pivot against the parent's
 * rectangle, and writes the resulting pivot point into the object's Transform. Setters first take
 * over an outside move, then change the layout values, then write the place back; changes that
 * affect the rectangle continue down to the children. The outside move is found by comparing the
 * Transform with lastWritten, so code here that writes a new x or y must record it there too.
 * Sizes are worked out up the parent chain on each call, so a resized parent shows at once in a
 * child's size, while the child's position waits for Sync().
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"

namespace Korvane::Engine::UI {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 LocalXY(const Transform* t) {
    return {t->localPosition->x, t->localPosition->y};
}
} // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* t = transform();
    Transform* p = t ? t->parent() : nullptr;
    if (!p) return nullptr;
    // The cached rectangle counts only while it still sits on the present parent; after a reparent
    // its transform() differs from p and the lookup runs again.
    if (RectTransform* r = cachedParentRect.Get(); r && r->transform() == p) return r;
    // Only found ones are kept: a parent may get its RectTransform later.
    RectTransform* r = p->gameObject()->GetComponent<RectTransform>();
    cachedParentRect = r;
    return r;
}

const RectTransform::Parts& RectTransform::parts() const {
    GameObject* o = gameObject();
    if (!o) return cachedParts;
    // Slots change with every new component, so the sum of their keys tells a changed set.
    uint64_t fingerprint = o->Components().size() * 0x9e3779b97f4a7c15ULL;
    // A component that dies while still in the list changes its term from 1 to 7, so the parts are
    // looked up again and the dead one drops out.
    for (auto& c : o->Components()) fingerprint = fingerprint * 31 + c->SlotOf().Key() + (c->IsAlive() ? 1 : 7);
    // Zero is the value before the first lookup, so a sum of zero is never taken as cached.
    if (fingerprint == partsFingerprint && fingerprint != 0) return cachedParts;
    partsFingerprint = fingerprint;
    Parts p;
    for (auto& c : o->Components()) {
        Component* comp = c.get();
        // Only liveness is tested, not whether a component is enabled, so readers of the parts
        // have to check that themselves.
        if (!comp->IsAlive() || comp == this || dynamic_cast<Transform*>(comp)) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp)) {
            p.graphics.emplace_back(g);
        } else if (auto* s = dynamic_cast<Shadow*>(comp)) {
            p.shadows.emplace_back(s);
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(comp)) {
            p.groups.emplace_back(cg);
        } else if (auto* gl = dynamic_cast<GridLayoutGroup*>(comp)) {
            // The first grid, fitter, mask or canvas in component order wins; graphics, shadows
            // and groups are all kept, in that order.
            if (!p.grid) p.grid = gl;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) {
            if (!p.fitter) p.fitter = f;
        } else if (auto* m = dynamic_cast<RectMask2D*>(comp)) {
            if (!p.mask) p.mask = m;
        } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
            if (!p.canvas) p.canvas = cv;
        }
    }
    cachedParts = std::move(p);
    return cachedParts;
}

Rect RectTransform::ParentRectangle() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect parent = ParentRectangle();
    // Equal anchors leave just sizeDelta. With anchors 0 to 1 in an 800 wide parent and a
    // sizeDelta of -20 the width is 780, and a pivot of 0.5 puts the left edge at -390.
    Vector2 size = Mul(parent.size(), anchorMaxValue - anchorMinValue) + sizeDeltaValue;
    return {-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y};
}

// The point that anchoredPosition is measured from: the pivot's fraction of the way through the
// anchor box. For a parent from -400 to 400, anchors 0.25 to 0.75 and pivot 0 it lies at x = -200.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 a = anchorMinValue + Mul(anchorMaxValue - anchorMinValue, pivotValue);
    return {parent.x + parent.width * a.x, parent.y + parent.height * a.y};
}

// Has to run before any layout value changes, because the offset is taken against the current
// anchors and pivot. It is const so that getters can call it; only mutable fields change.
void RectTransform::AdoptExternalMove() const {
    Transform* t = transform();
    if (!t) return;
    Vector2 local = LocalXY(t);
    if (placed && local == lastWritten) return;
    // First sight of this Transform, or it was moved by someone else: its place is the truth.
    anchoredValue = local - AnchorReference(ParentRectangle());
    lastWritten = local;
    placed = true;
}

void RectTransform::Sync() {
    Transform* t = transform();
    if (!t) return;
    AdoptExternalMove();
    Vector2 want = AnchorReference(ParentRectangle()) + anchoredValue;
    // Skips the write when nothing moved, and hands z through untouched.
    if (want != LocalXY(t)) t->localPosition = {want.x, want.y, t->localPosition->z};
    // Without this the next AdoptExternalMove() would take this element's own write for an outside
    // move.
    lastWritten = want;
}

// The walk stops at a child without a RectTransform. Elements below such a child have no parent
// rectangle, so a change here does not affect their layout.
void RectTransform::SyncTree() {
    Sync();
    Transform* t = transform();
    if (!t) return;
    for (Transform* child : t->Children())
        if (auto* r = child->gameObject()->GetComponent<RectTransform>()) r->SyncTree();
}

void RectTransform::Changed() { SyncTree(); }

Vector2 RectTransform::anchoredPosition() const {
    AdoptExternalMove();
    return anchoredValue;
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 a = anchoredPosition();
    Transform* t = transform();
    return {a.x, a.y, t ? t->localPosition->z : 0.0f};
}

// With an anchored position of 10, a size delta of 100 and a pivot of 0.5, offsetMin is -40 and
// offsetMax is 60.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDeltaValue, pivotValue); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDeltaValue, Vector2::one() - pivotValue);
}

// Every setter first takes over an outside move, so the change applies to where the element is.
void RectTransform::SetAnchorMin(Vector2 v) {
    AdoptExternalMove();
    // The anchored position and size delta keep their values, so the element moves and resizes
    // with its new anchors.
    anchorMinValue = v;
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    AdoptExternalMove();
    anchorMaxValue = v;
    Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    AdoptExternalMove();
    anchorMinValue = min;
    anchorMaxValue = max;
    Changed();
}

void RectTransform::SetPivot(Vector2 v) {
    AdoptExternalMove();
    // With both anchors at one point the pivot stays in place and the rectangle shifts around it:
    // going from 0.5 to 0 at width 100 moves it 50 to the right.
    pivotValue = v;
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    AdoptExternalMove();
    // An unchanged size spares the walk through the whole subtree.
    if (v == sizeDeltaValue) return;
    sizeDeltaValue = v;
    Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    AdoptExternalMove();
    anchoredValue = v;
    // Moving does not change the rectangle, so children stay where they are relative to it.
    Sync();
}

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    SetAnchoredPosition({v.x, v.y});
    // Only x and y are compared with lastWritten, so writing z directly does not look like an
    // outside move.
    if (Transform* t = transform()) t->localPosition = {t->localPosition->x, t->localPosition->y, v.z};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    AdoptExternalMove();
    // Moves the lower-left corner and keeps the upper-right one. From anchored 10, size 100, pivot
    // 0.5 (offsets -40 and 60), setting -20 gives a shift of 20, size 80 and anchored 20, so
    // offsetMax is still 60.
    Vector2 shift = v - offsetMin();
    sizeDeltaValue -= shift;
    anchoredValue += Mul(shift, Vector2::one() - pivotValue);
    Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    AdoptExternalMove();
    // The mirror case: size grows by the shift and the pivot follows by its own fraction, which
    // leaves offsetMin unchanged.
    Vector2 shift = v - offsetMax();
    sizeDeltaValue += shift;
    anchoredValue += Mul(shift, pivotValue);
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    AdoptExternalMove();
    Rect parent = ParentRectangle();
    int i = static_cast<int>(axis);
    // Solves rect() for sizeDelta: a width of 300 with anchors 0 to 1 in an 800 wide parent needs
    // -500.
    Vector2 sd = sizeDeltaValue;
    if (i == 0)
        sd.x = size - parent.width * (anchorMaxValue.x - anchorMinValue.x);
    else
        sd.y = size - parent.height * (anchorMaxValue.y - anchorMinValue.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    AdoptExternalMove();
    bool horizontal = edge == Edge::Left || edge == Edge::Right;
    bool far = edge == Edge::Right || edge == Edge::Top;
    float anchor = far ? 1.0f : 0.0f;
    if (horizontal) {
        anchorMinValue.x = anchorMaxValue.x = anchor;
        sizeDeltaValue.x = size;
        // Right edge, inset 10, size 100, pivot 0.5 gives -60, so the right side ends at -60 + 50
        // = -10 from the parent's edge. The other axis is left alone.
        anchoredValue.x = far ? -inset - size * (1 - pivotValue.x) : inset + size * pivotValue.x;
    } else {
        anchorMinValue.y = anchorMaxValue.y = anchor;
        sizeDeltaValue.y = size;
        anchoredValue.y = far ? -inset - size * (1 - pivotValue.y) : inset + size * pivotValue.y;
    }
    Changed();
}

void RectTransform::GetLocalCorners(Vector3 corners[4]) const {
    Rect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) {
    // Re-places this element only, so the Transforms of its ancestors must already be up to date.
    // Without a Transform the corners stay in local space.
    Sync();
    GetLocalCorners(corners);
    Transform* t = transform();
    if (!t) return;
    for (int i = 0; i < 4; ++i) corners[i] = t->TransformPoint(corners[i]);
}

RectTransform* CreateUIObject(const std::string& name, Transform* parent, bool asTemplate) {
    GameObject* o = asTemplate ? GameObject::CreateTemplate(name, parent) : GameObject::Create(name, parent);
    return o ? o->AddComponent<RectTransform>() : nullptr;
}

} // namespace Korvane::Engine::UI
