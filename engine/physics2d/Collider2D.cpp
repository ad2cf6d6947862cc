/*
 * Gives the 2D shapes a common point test and tracks which colliders are enabled. OverlapPoint
 * brings a world point into local space, removes the offset and passes it to the shape's
 * ContainsLocal, so the box, circle and polygon tests never deal with transforms. OnEnable enters
 * a collider in the shared registry; OnDisable and the destructor take it out.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/SwapRegistry.h"
#include <cmath>

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
uint64_t colliderSerial = 0;

SwapRegistry<Collider2D>& Registry() {
    static SwapRegistry<Collider2D> registry;
    return registry;
}
} // namespace

Collider2D::Collider2D() : serial(++colliderSerial) {}

// registryIndex is left at -1 rather than copied, because the source's slot does not belong to the
// copy, which registers through its own OnEnable.
Collider2D::Collider2D(const Collider2D& other)
    : Behaviour(other), offset(other.offset), isTrigger(other.isTrigger), serial(++colliderSerial) {}

Collider2D::~Collider2D() { Unregister(); }

bool Collider2D::OverlapPoint(Vector2 world) const {
    const Transform* t = transform();
    if (!t) return false;
    // The query has no depth, so the point is given the object's own z.
    Vector3 local = t->InverseTransformPoint(Vector3(world.x, world.y, t->position().z));
    Vector2 p{local.x - offset.x, local.y - offset.y};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false; // a zero scale covers nothing
    return ContainsLocal(p, world);
}

const std::vector<Collider2D*>& Collider2D::ActiveColliders() { return Registry().Items(); }

void Collider2D::OnEnable() {
    Registry().Add(this, registryIndex);
}

void Collider2D::OnDisable() { Unregister(); }

void Collider2D::Unregister() {
    Registry().Remove(registryIndex, [](Collider2D* other) -> int& { return other->registryIndex; });
}

bool BoxCollider2D::ContainsLocal(Vector2 p, Vector2) const {
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::ContainsLocal(Vector2 p, Vector2) const { return p.SqrMagnitude() <= radius * radius; }

bool PolygonCollider2D::ContainsLocal(Vector2 p, Vector2) const {
    const size_t n = points.size();
    if (n < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        Vector2 a = points[i], b = points[j];
        // On an edge counts as inside, whatever the crossing count says.
        Vector2 ab = b - a, ap = p - a;
        float cross = ab.x * ap.y - ab.y * ap.x;
        float len2 = ab.SqrMagnitude();
        // The cross product is the distance from the edge's line times the edge length, so this
        // accepts points within about 1e-6 units of it. The dot product limits them to the stretch
        // between the two ends.
        if (std::fabs(cross) <= 1e-6f * std::sqrt(len2) && Vector2::Dot(ap, ab) >= 0 && Vector2::Dot(ap, ab) <= len2)
            return true;
        // Counts edges crossed by a ray towards +x. Treating one end as strictly above gives a
        // shared vertex to the right edges and skips horizontal ones, so the division below is
        // never by zero. For a (0,0), b (4,4) and p (1,2), x is 2 and the state flips.
        if ((a.y > p.y) != (b.y > p.y)) {
            float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

} // namespace Korvane::Engine
