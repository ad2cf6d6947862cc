/*
 * Hits a sprite by its texture alpha: it finds the texel under the point, using the collider's own
 * sprite or else the one its renderer shows, and compares that pixel with the threshold.
 */
#include "engine/physics2d/SpriteMaskCollider2D.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
bool OpaqueAt(const Sprite& s, Vector2 texel, uint8_t threshold) {
    const auto& tex = s.texture();
    if (!tex) return false;
    const Rect& r = s.rect();
    // Partly covered border pixels count: a rect from x 10.5 to 14.5 accepts columns 10 to 14.
    int px = int(std::floor(texel.x)), py = int(std::floor(texel.y));
    // The rect's own pixels only: a sprite cut from a sheet must not see its neighbours.
    if (px < int(std::floor(r.x)) || py < int(std::floor(r.y)) || float(px) >= r.xMax() || float(py) >= r.yMax())
        return false;
    return tex->GetPixel32(px, py).a >= threshold;
}
} // namespace

bool SpriteMaskCollider2D::ContainsLocal(Vector2 local, Vector2 world) const {
    if (sprite) {
        Rect r = sprite->localRect();
        if (!(local.x >= r.xMin() && local.x < r.xMax() && local.y >= r.yMin() && local.y < r.yMax())) return false;
        return OpaqueAt(*sprite, sprite->LocalToTexturePixel(local), alphaThreshold);
    }
    auto* shown = GetComponent<SpriteRenderer>();
    if (!shown || !shown->sprite) return false;
    Vector2 texel;
    // Uses the world point because local already has the collider's offset removed, which must not
    // shift the renderer's picture.
    if (!shown->WorldToTexturePixel(Vector3(world.x, world.y, transform()->position().z), texel)) return false;
    return OpaqueAt(*shown->sprite, texel, alphaThreshold);
}

} // namespace Korvane::Engine
