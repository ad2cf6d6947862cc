/*
 * Builds sprites and maps points of their local space to texture pixels. The texture-only Create
 * forwards to the one taking a rect, which replaces unusable input before storing it, so the size
 * and coordinate code can divide by `ppu` without checks of its own.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Korvane::Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::shared_ptr<Sprite>(new Sprite());
    // Written as a negated comparison so that NaN is replaced too.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Debug::LogWarning("Sprite.Create: pixelsPerUnit must be positive; using 100");
        pixelsPerUnit = 100;
    }
    s->ppu = pixelsPerUnit;
    s->pivotNorm = {std::isfinite(pivot.x) ? pivot.x : 0.5f, std::isfinite(pivot.y) ? pivot.y : 0.5f};
    Rect r = rect;
    if (texture) {
        float tw = float(texture->width()), th = float(texture->height());
        float x0 = std::clamp(r.x, 0.0f, tw), y0 = std::clamp(r.y, 0.0f, th);
        // The lower bound x0 keeps the size from going negative. On a texture 64 wide, x 50 with
        // width 30 gives x0 = 50, x1 = 64 and a width of 14.
        float x1 = std::clamp(r.x + r.width, x0, tw), y1 = std::clamp(r.y + r.height, y0, th);
        Rect clamped{x0, y0, x1 - x0, y1 - y0};
        if (!(clamped == r)) Debug::LogWarning("Sprite.Create: rect lies outside the texture; clamped");
        r = clamped;
    } else {
        r = {};
    }
    s->area = r;
    s->tex = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector2 pivot, float pixelsPerUnit) {
    // The rect is taken before the move below empties `texture`.
    Rect r = texture ? Rect(0, 0, float(texture->width()), float(texture->height())) : Rect();
    return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

Rect Sprite::localRect() const {
    Vector2 s = size();
    return {-pivotNorm.x * s.x, -pivotNorm.y * s.y, s.x, s.y};
}

Vector2 Sprite::LocalToTexturePixel(Vector2 local) const {
    // local (world units, y up, pivot at 0) -> rect pixels from the bottom-left -> texture, top-left.
    float fromLeft = local.x * ppu + pivotNorm.x * area.width;
    float fromBottom = local.y * ppu + pivotNorm.y * area.height;
    return {area.x + fromLeft, area.y + area.height - fromBottom};
}

} // namespace Korvane::Engine
