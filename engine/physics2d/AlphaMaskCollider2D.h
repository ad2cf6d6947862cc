// AlphaMaskCollider2D: a shape given by an 8-bit alpha mask laid over a local rectangle: a point
// hits when the mask pixel under it has alpha >= alphaThreshold (128 by default).
//
// The mask is row 0 at the top, like images; `area` is the local rectangle it covers (x, y =
// bottom-left corner, around `offset`), so a mask made from a sprite's pixels and the sprite's
// local rectangle hits exactly where the sprite shows those pixels. No mask: never hit. Masks are
// shared (std::shared_ptr) so copies of an object cost nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace Korvane::Engine {

struct AlphaMask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha; // width * height, row-major

    uint8_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? alpha[size_t(y) * size_t(width) + size_t(x)] : 0;
    }
};

class AlphaMaskCollider2D final : public Collider2D {
    KORVANE_COMPONENT(AlphaMaskCollider2D)
public:
    std::shared_ptr<const AlphaMask> mask;
    Rect area;
    uint8_t alphaThreshold = 128;

protected:
    bool ContainsLocal(Vector2 local, Vector2 world) const override;
};

} // namespace Korvane::Engine
