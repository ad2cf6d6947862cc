// Large textured sprites: pictures far bigger than the screen parts they cover, straight and
// turned. These tests check where every texel lands and that the two triangles of a picture join
// without gaps or double blending.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {

constexpr int texW = 1024, texH = 768;
constexpr int screenW = 2640, screenH = 2000; // camera size 10: 100 px per unit, centre (1320, 1000)
const Color32 background{0, 0, 255, 255};     // decodes to no texel

// Every texel names its own coordinates: r, g = low bytes of x, y; b = their high bits.
std::shared_ptr<Texture2D> CoordinateTexture() {
    auto t = Texture2D::Create(texW, texH);
    for (int y = 0; y < texH; ++y)
        for (int x = 0; x < texW; ++x)
            t->SetPixel32(x, y,
                          {uint8_t(x & 255), uint8_t(y & 255), uint8_t((x >> 8) | ((y >> 8) << 4)), 255});
    t->filterMode = FilterMode::Point;
    t->Apply();
    return t;
}

bool Decode(Color32 c, int& x, int& y) {
    if ((c.b & 15) > 3 || (c.b >> 4) > 2) return false;
    x = c.r | (c.b & 15) << 8;
    y = c.g | (c.b >> 4) << 8;
    return x < texW && y < texH;
}

// A sprite of the whole texture, `width` screen pixels wide, centred near the screen centre and
// turned by `degrees`; maps screen pixels back to the texel they should show.
struct Placed {
    SpriteRenderer* sprite = nullptr;
    float width = 0, height = 0, cx = 0, cy = 0, angle = 0;

    Placed(const std::shared_ptr<Texture2D>& tex, float w, float degrees, Color tint = Color::white()) {
        sprite = MakeSprite(tex, {0.0037f, -0.0041f, 0}, tint, 0, 100);
        Set(w, degrees);
    }
    void Set(float w, float degrees) {
        width = w;
        height = w * texH / texW;
        angle = degrees * Mathf::Deg2Rad;
        sprite->transform()->localScale = {w / texW, w / texW, 1};
        sprite->transform()->SetLocalEulerAngles({0, 0, degrees});
        Vector3 p = sprite->transform()->localPosition;
        cx = screenW / 2.0f + p.x * 100;
        cy = screenH / 2.0f - p.y * 100;
    }
    // The point's place on the sprite in texels (may lie outside); false within `margin` screen
    // pixels of an edge or beyond.
    bool Texel(float px, float py, float margin, float& tx, float& ty) const {
        float dx = px - cx, dy = cy - py; // y up
        float lx = std::cos(angle) * dx + std::sin(angle) * dy,
              ly = -std::sin(angle) * dx + std::cos(angle) * dy;
        tx = (lx / width + 0.5f) * texW;
        ty = (0.5f - ly / height) * texH;
        return std::fabs(lx) < width / 2 - margin && std::fabs(ly) < height / 2 - margin;
    }
};

// Samples every `step`-th pixel inside the sprite; returns how many show the wrong texel (or none).
int WrongTexels(const Image& frame, const Placed& s, int step, std::string& first) {
    float tolerance = 2.0f + texW / s.width; // SDL's whole-pixel corners and far-edge squeeze
    int wrong = 0;
    for (int y = 0; y < frame.Height(); y += step)
        for (int x = 0; x < frame.Width(); x += step) {
            float ex, ey;
            if (!s.Texel(x + 0.5f, y + 0.5f, 3, ex, ey)) continue;
            int tx = -1, ty = -1;
            bool ok = Decode(At(frame, x, y), tx, ty) && std::fabs(tx + 0.5f - ex) <= tolerance &&
                      std::fabs(ty + 0.5f - ey) <= tolerance;
            if (!ok && wrong++ == 0)
                first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") shows texel (" +
                        std::to_string(tx) + ", " + std::to_string(ty) + "), expected about (" +
                        std::to_string(int(ex)) + ", " + std::to_string(int(ey)) + ")";
        }
    return wrong;
}

} // namespace

// Whole pictures from below the wrap-around size (about 836 px wide for this texture) to 2.5 times
// the picture, straight, a quarter turn and at an angle: every sampled pixel shows its own texel.
TEST(LargeSprites, EveryPixelShowsTheTexelItsPlaceMapsTo) {
    Scene s(screenW, screenH);
    ASSERT_TRUE(s.device);
    MakeCamera(10, ToColor(background));
    auto tex = CoordinateTexture();
    Placed p(tex, 600, 0);
    struct Case {
        float width, degrees;
    };
    const Case cases[] = {{600, 0},  {820, 0},   {840, 0},    {865, 0},   {1200, 0},  {1920, 0},
                          {2600, 0}, {1500, 90}, {1900, 180}, {1400, 30}, {2000, -17}};
    for (const Case& c : cases) {
        p.Set(c.width, c.degrees);
        s.Step();
        std::string first;
        int wrong = WrongTexels(s.Frame(), p, 5, first);
        EXPECT_EQ(wrong, 0) << c.width << " px at " << c.degrees << " degrees: first " << first;
    }
}

// A translucent picture over a plain background: wherever the pieces of a cut picture meet there
// must be neither a gap (background shows) nor a double blend (brighter line). An idle frame
// after it draws nothing.
TEST(LargeSprites, TranslucentPicturesBlendOnceEverywhere) {
    Scene s(screenW, screenH);
    ASSERT_TRUE(s.device);
    MakeCamera(10, ToColor(background));
    auto tex = SolidTexture(texW, texH, {255, 255, 255, 255});
    Placed p(tex, 1200, 0, {1, 0.5f, 0, 0.5f});
    for (float width : {1200.0f, 2600.0f})
        for (float degrees : {0.0f, 90.0f, 23.0f}) {
            p.Set(width, degrees);
            s.Step();
            Image f = s.Frame();
            s.Step(); // cut the same way again: nothing to redraw
            EXPECT_EQ(s.renderer->LastFrameStats().dirtyRects, 0);
            Color32 inside = At(f, int(p.cx), int(p.cy));
            EXPECT_NEAR(inside.r, 128, 2);
            EXPECT_NEAR(inside.b, 128, 2);
            int off = 0;
            std::string first;
            for (int y = 0; y < f.Height(); ++y)
                for (int x = 0; x < f.Width(); ++x) {
                    float tx, ty;
                    if (!p.Texel(x + 0.5f, y + 0.5f, 2, tx, ty) || At(f, x, y) == inside) continue;
                    if (off++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
                }
            EXPECT_EQ(off, 0) << width << " px at " << degrees << " degrees: first at " << first;
        }
}
