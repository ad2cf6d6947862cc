/*
 * Tests a local point against an alpha mask stretched over a rectangle, rejecting points outside
 * it before reading a pixel.
 */
#include "engine/physics2d/AlphaMaskCollider2D.h"

#include <cmath>

namespace Korvane::Engine {

bool AlphaMaskCollider2D::ContainsLocal(Vector2 local, Vector2) const {
    if (!mask || mask->width <= 0 || mask->height <= 0 || !(area.width > 0) || !(area.height > 0))
        return false;
    // Written as a negated test so that NaN coordinates are rejected too.
    if (!(local.x >= area.xMin() && local.x < area.xMax() && local.y >= area.yMin() && local.y < area.yMax()))
        return false;
    const int x = int(std::floor((local.x - area.x) / area.width * float(mask->width)));
    // Measured down from yMax because row 0 is the top: with 4 rows over a height of 2, a point
    // 0.5 below yMax falls in row 1.
    const int y = int(std::floor((area.yMax() - local.y) / area.height * float(mask->height)));
    return mask->At(x, y) >= alphaThreshold;
}

} // namespace Korvane::Engine
