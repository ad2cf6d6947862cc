// Collider2D: the base of the 2D shapes that point queries (Physics2D) can hit.
//
// A collider is a Behaviour: it counts while it is enabled and its object is active in the
// hierarchy. Its shape is given in the object's local space around `offset` and follows the
// transform through the whole hierarchy (position, rotation, scale, non-uniform scale included).
// Edges count as inside.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

class Collider2D : public Behaviour {
public:
    Collider2D();
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    Vector2 offset;
    bool isTrigger = false; // kept for content; point queries hit triggers too

    // True when the world point lies inside the shape (ignores enabled / active state).
    bool OverlapPoint(Vector2 world) const;

    // Ever-growing creation number (copies count as created when copied): the tie rule of
    // Physics2D's "topmost".
    uint64_t CreationSerial() const { return serial; }

    // Colliders currently enabled on active objects, in no particular order.
    static const std::vector<Collider2D*>& ActiveColliders();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The point in the shape's own space: local to the transform, minus offset.
    virtual bool ContainsLocal(Vector2 local, Vector2 world) const = 0;

private:
    void Unregister();
    uint64_t serial;
    int registryIndex = -1;
};

} // namespace Korvane::Engine
