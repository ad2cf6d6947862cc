// PolygonCollider2D: one closed outline of `points` (local space, shifted by `offset`), any
// winding, concave allowed; inside by the even-odd rule. Fewer than three points: never hit.
#pragma once

#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace Korvane::Engine {

class PolygonCollider2D final : public Collider2D {
    KORVANE_COMPONENT(PolygonCollider2D)
public:
    std::vector<Vector2> points;

protected:
    bool ContainsLocal(Vector2 local, Vector2 world) const override;
};

} // namespace Korvane::Engine
