// BoxCollider2D: a rectangle of `size` centred on `offset` in local space.
#pragma once

#include "engine/physics2d/Collider2D.h"

namespace Korvane::Engine {

class BoxCollider2D final : public Collider2D {
    KORVANE_COMPONENT(BoxCollider2D)
public:
    Vector2 size{1, 1};

protected:
    bool ContainsLocal(Vector2 local, Vector2 world) const override;
};

} // namespace Korvane::Engine
