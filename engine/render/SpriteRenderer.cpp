/*
 * Places a sprite's rectangle in the world through the object's transform, and goes back from a
 * world point to a texel. Corners, bounds and the texel lookup start from the same local rectangle
 * and mirror about the pivot, so they agree with each other.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/Transform.h"

#include <cmath>

namespace Korvane::Engine {

bool SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    return WorldCornersOf(sprite.value().get(), out);
}

const Sprite* SpriteRenderer::SpriteFor(float pixelsPerUnit) const {
    const Sprite* base = sprite.value().get();
    const Sprite* detail = detailSprite.value().get();
    if (!base || !detail || !detail->texture() || !transform() || !(base->pixelsPerUnit() > 0)) return base;
    // Target pixels per texel of the base sprite along its width, through the transform's scale.
    const Vector3 scale = transform()->lossyScale();
    // With 200 target pixels per unit, a scale of 2 and a base at 100 pixels per unit this is 4,
    // so a wider detail sprite is chosen. The absolute value lets a negative scale count by its
    // size.
    const float magnified = pixelsPerUnit * std::abs(scale.x) / base->pixelsPerUnit();
    constexpr float sharpEnough = 1.01f; // drawn at its own size (or smaller): the base, exactly
    return magnified > sharpEnough && detail->rect().width > base->rect().width ? detail : base;
}

bool SpriteRenderer::WorldCornersOf(const Sprite* shown, Vector3 out[4]) const {
    if (!shown || !transform()) return false;
    Rect r = shown->localRect();
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (int i = 0; i < 4; ++i)
        out[i] = transform()->TransformPoint(Vector3(local[i].x * sx, local[i].y * sy, 0));
    return true;
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    // Without a sprite the bounds shrink to a point at the object's position.
    if (!WorldCorners(c)) return Bounds(transform() ? transform()->position() : Vector3{}, {});
    Vector3 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y), std::min(mn.z, c[i].z)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y), std::max(mx.z, c[i].z)};
    }
    return Bounds::FromMinMax(mn, mx);
}

bool SpriteRenderer::WorldToTexturePixel(const Vector3& world, Vector2& texel) const {
    if (!sprite || !transform()) return false;
    Vector3 local = transform()->InverseTransformPoint(world);
    // Mirroring is its own inverse, so the same sign change undoes it.
    Vector2 p{flipX ? -local.x : local.x, flipY ? -local.y : local.y};
    Rect r = sprite->localRect();
    if (!(p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax())) return false;
    texel = sprite->LocalToTexturePixel(p);
    return true;
}

} // namespace Korvane::Engine
