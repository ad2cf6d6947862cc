/*
 * Draws a rectangle as a plain colour, as one textured quad, or as a nine-part mesh whose corners
 * do not stretch with it. Draw picks the path from the sprite, type and border, and sends the
 * geometry to GraphicDraw, which applies transform and tint. A sprite whose texture is missing
 * draws nothing, while no sprite at all gives the plain rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/GraphicDraw.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

namespace {
// The sprite's part of its texture as uv, x, y = top-left.
Rect SpriteUv(const Sprite& s) {
    const auto& tex = s.texture();
    float tw = tex ? float(std::max(1, tex->width())) : 1.0f;
    float th = tex ? float(std::max(1, tex->height())) : 1.0f;
    const Rect& r = s.rect();
    return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}
} // namespace

// Shrinks the side that is too long for the sprite and shares the spare length by the pivot. A
// square sprite in a 200 x 100 rectangle becomes 100 wide, and a pivot of 0.5 moves it right by
// 50. Empty sizes return early, before any division.
Rect Image::DrawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite || sprite->rect().width <= 0 || sprite->rect().height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    float spriteRatio = sprite->rect().width / sprite->rect().height;
    Vector2 pivot = rt->pivot();
    if (r.width / r.height > spriteRatio) {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::Draw(GraphicDraw& draw) {
    RectTransform* rt = rectTransform();
    if (!rt || !draw.Visible(color)) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    if (!sprite) {
        draw.Quad(r, {0, 0, 1, 1}, color, nullptr);
        return;
    }
    const Texture* tex = sprite->texture().get();
    if (!tex) return;
    Rect uv = SpriteUv(*sprite);
    // A zero border has nothing to slice, so it takes the simple path, where preserveAspect
    // applies too.
    if (type == Type::Simple || border.IsZero()) {
        draw.Quad(DrawnRect(), uv, color, tex);
        return;
    }

    // Sliced: a 4 x 4 grid of points; corners in canvas units, shrunk together if they do not fit.
    float ppu = sprite->pixelsPerUnit() > 0 ? sprite->pixelsPerUnit() : 100;
    // At 200 pixels per unit and a multiplier of 1, unit is 0.5, so a 20 pixel border is 10 canvas
    // units wide.
    float unit = 100.0f / ppu / std::max(0.0001f, pixelsPerUnitMultiplier);
    float l = border.left * unit, rgt = border.right * unit, b = border.bottom * unit, t = border.top * unit;
    if (l + rgt > r.width && l + rgt > 0) {
        // Borders of 30 and 30 in a width of 40 are both scaled by 2/3 to 20, so they meet without
        // crossing.
        float k = r.width / (l + rgt);
        l *= k, rgt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k, t *= k;
    }
    const Rect& sr = sprite->rect();
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rgt, r.xMax()};
    float ys[4] = {r.yMax(), r.yMax() - t, r.yMin() + b, r.yMin()}; // top to bottom
    // These uvs come from the unscaled border in sprite pixels, so a shrunken corner still shows
    // its whole part of the sprite.
    float us[4] = {uv.xMin(), uv.xMin() + uv.width * (border.left / sr.width), uv.xMax() - uv.width * (border.right / sr.width),
                   uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + uv.height * (border.top / sr.height),
                   uv.yMax() - uv.height * (border.bottom / sr.height), uv.yMax()};
    Vector2 pts[16], uvs[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            pts[j * 4 + i] = {xs[i], ys[j]};
            uvs[j * 4 + i] = {us[i], vs[j]};
        }
    // Nine cells of two triangles need 54 indices; without the centre only 48 are filled, and n
    // tells Mesh how many.
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            int a = j * 4 + i;
            // Rows are 4 points apart, so a + 4 is the point below a and a + 5 the one diagonally
            // opposite.
            int quad[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
            for (int q : quad) idx[n++] = q;
        }
    draw.Mesh(pts, uvs, std::span<const int>(idx, size_t(n)), color, tex);
}

} // namespace Korvane::Engine::UI
