/*
 * Works out world poses on demand by walking the parent links; no world value is stored, so moving
 * an ancestor leaves nothing below it to recompute. The world setters convert their argument into
 * the parent's space and assign the local field, which in turn triggers PoseChanged. Reparenting
 * changes the parent pointer and the ordered child lists together, then passes the scene id down
 * the subtree and has the current World recheck activation.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Korvane::Engine {

void Transform::PoseChanged() {
    // With no watchers the walk over the whole subtree is skipped.
    if (detail::placementWatchers == 0) return;
    if (GameObject* object = gameObject())
        for (auto& c : object->Components())
            c->OnPlacementChanged();
    for (Transform* child : children)
        child->PoseChanged();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (const Transform* p = parentTransform; p; p = p->parentTransform) s = Vector3::Scale(s, p->localScale);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation;
    for (const Transform* p = parentTransform; p; p = p->parentTransform) q = p->localRotation * q;
    return q;
}

// Each level scales, rotates, then translates, from this transform up to the root. With
// localPosition.x 1, scale 2, no rotation and no parent, x = 3 becomes 1 + 2 * 3 = 7.
Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parentTransform)
        p = t->localPosition + t->localRotation * Vector3::Scale(t->localScale, p);
    return p;
}

// Undoes TransformPoint from the root down: in the same example 7 gives (7 - 1) / 2 = 3. An axis
// scaled by 0 yields 0 instead of dividing by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    p = localRotation->Inverse() * (p - localPosition);
    auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return {p.x * inv(localScale->x), p.y * inv(localScale->y), p.z * inv(localScale->z)};
}

Vector3 Transform::position() const {
    return parentTransform ? parentTransform->TransformPoint(localPosition) : localPosition.value();
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation = parentTransform ? parentTransform->rotation().Inverse() * world : world;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

// A transform counts as a child of itself, so SetParent also refuses to make it its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    // Read before the links change; afterwards these would be computed through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of world scale 2 becomes local scale 3. On an axis where
        // the parent's scale is 0, the world value is kept undivided.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    PoseChanged(); // the world pose below may have moved
    GameObject* object = gameObject();
    if (!object || !object->IsAlive()) return;
    // Joining a surviving or scene hierarchy makes the child part of it.
    if (newParent && object->SceneId() >= 0 && newParent->gameObject()->SceneId() >= 0) {
        int scene = newParent->gameObject()->SceneId();
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->sceneId = scene;
            for (Transform* c : t->children) stack.push_back(c);
        }
    }
    if (World* w = World::Current()) w->RefreshActivation(object);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)];
}

// For "a/b" the head is "a" and the search goes on below it with "b". If that fails, later
// siblings also named "a" are tried.
Transform* Transform::Find(const std::string& childName) const {
    auto slash = childName.find('/');
    std::string head = childName.substr(0, slash);
    for (Transform* c : children) {
        if (c->gameObject()->name != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* deeper = c->Find(childName.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& s = parentTransform->children;
    // Removal comes first, so the index refers to the list without this child: in [a, b, c],
    // moving a to 2 gives [b, c, a]. SetAsLastSibling passes 3 here and relies on the clamp to 2.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parentTransform) SetSiblingIndex(static_cast<int>(parentTransform->children.size()));
}

} // namespace Korvane::Engine
