// SpriteMaskCollider2D: the visible pixels of a sprite: a point hits when the sprite pixel under
// it has alpha >= alphaThreshold (128 by default).
//
// The sprite: the collider's own `sprite` when set (placed by the transform, pivot at the object's
// origin, shifted by `offset`); otherwise whatever the SpriteRenderer on the same object shows,
// mirroring included, so the mask always matches the picture on screen (`offset` unused then).
// No sprite at all: never hit.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"

namespace Korvane::Engine {

class SpriteMaskCollider2D final : public Collider2D {
    KORVANE_COMPONENT(SpriteMaskCollider2D)
public:
    std::shared_ptr<Sprite> sprite;
    uint8_t alphaThreshold = 128;

protected:
    bool ContainsLocal(Vector2 local, Vector2 world) const override;
};

} // namespace Korvane::Engine
