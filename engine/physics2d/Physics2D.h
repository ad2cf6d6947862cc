// Physics2D: point queries against the 2D colliders of the running scenes.
//
// Which collider is "first" when several lie under the point: the topmost one as drawn, which is
// what a child tapping the screen expects.
//   1. A collider whose object has a Renderer ranks by that renderer's drawing order
//      (Renderer::DrawsBefore: sorting layer, then sortingOrder, then the later-created renderer
//      on top); the renderer ranks whether or not it is currently enabled.
//   2. Colliders on objects without a renderer rank below every collider that has one, and among
//      themselves the later-created collider is on top.
//   3. Two colliders on the same object (one renderer): the later-created collider is on top.
// Only enabled colliders on active, live scene objects whose layer is in the mask count.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics2d/Collider2D.h"

namespace Korvane::Engine {

class Transform;

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0;

    Transform* transform() const;
    explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    // Everything but layer 2, "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);

    // A zero direction is a point query: the first collider under `origin` (rule above), with
    // point = origin. Only point queries are supported: a non-zero direction logs a warning once
    // and hits nothing.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = DefaultRaycastLayers);
    // The first collider under the point, or null.
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = DefaultRaycastLayers);
    // Every collider under the point, first (topmost) first.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = DefaultRaycastLayers);

    // True when a ranks above b by the rule above.
    static bool IsAbove(const Collider2D& a, const Collider2D& b);
};

} // namespace Korvane::Engine
