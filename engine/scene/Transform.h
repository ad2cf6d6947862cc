// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
// Children are ordered. World values compose parent by parent: world point = parent position +
// parent rotation * (parent lossy scale (x) local point). Every object has exactly one, created
// with it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

class Transform final : public Component {
    KORVANE_COMPONENT(Transform)
public:
    Transform() = default;
    // Copies the local pose only: the hierarchy is rebuilt by whoever copies it.
    Transform(const Transform& other)
        : Component(other), localPosition(other.localPosition), localRotation(other.localRotation),
          localScale(other.localScale) {}

    // Assigning any of these tells the renderers of the object and of everything below it.
    KORVANE_TRACKED(Transform, Vector3, localPosition, PoseChanged);
    KORVANE_TRACKED(Transform, Quaternion, localRotation, PoseChanged);
    KORVANE_TRACKED(Transform, Vector3, localScale, PoseChanged) = Vector3::one();

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRotation->EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation = Quaternion::Euler(e); }
    Vector3 lossyScale() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }

    Transform* parent() const { return parentTransform; }
    Transform* root();
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // Direct child by name (or a path "a/b"), inactive ones included.
    Transform* Find(const std::string& childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* other) const;

private:
    friend class World;
    // Tells every component of this object and of the objects below it.
    void PoseChanged();
    Transform* parentTransform = nullptr; // engine-maintained; a child never outlives the link
    std::vector<Transform*> children;
};

} // namespace Korvane::Engine
