// CircleCollider2D: a disc of `radius` around `offset` in local space. A non-uniform scale
// stretches it into an ellipse, exactly as the transform stretches the sprite it covers.
#pragma once

#include "engine/physics2d/Collider2D.h"

namespace Korvane::Engine {

class CircleCollider2D final : public Collider2D {
    KORVANE_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;

protected:
    bool ContainsLocal(Vector2 local, Vector2 world) const override;
};

} // namespace Korvane::Engine
