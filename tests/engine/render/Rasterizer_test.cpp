#include "engine/render/Rasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

using namespace Korvane::Engine;

namespace {

// A small texture of random premultiplied pixels, so every sample differs from its neighbours.
template <class Byte> Bitmap NoiseTexture(Byte&& byte) {
    Bitmap tex;
    tex.Resize(9, 7);
    for (auto& p : tex.pixels)
        p = Raster::Premultiply({byte(), byte(), byte(), byte()});
    return tex;
}

Bitmap Blank(int w, int h, uint32_t argb = 0xFF000000u) {
    Bitmap b;
    b.Resize(w, h);
    Raster::Fill(b, {0, 0, w, h}, argb);
    return b;
}

RasterVertex V(float x, float y, Color32 c = {255, 255, 255, 255}, float u = 0, float v = 0) {
    RasterVertex r;
    r.x = x, r.y = y, r.color = c, r.u = u, r.v = v;
    return r;
}

} // namespace

// A mesh of translucent triangles sharing every edge (a jittered grid, plus a fan around an
// inner point) over a box: each covered pixel is blended exactly once, no gaps, no doubles.
TEST(Rasterizer, TrianglesSharingEdgesCoverEachPixelOnce) {
    std::mt19937 rng(5);
    auto jitter = [&] { return std::uniform_real_distribution<float>(-0.45f, 0.45f)(rng); };
    const int n = 8;
    const float cell = 7.3f;
    std::vector<RasterVertex> verts;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            bool border = i == 0 || j == 0 || i == n || j == n;
            verts.push_back(V(2 + i * cell + (border ? 0 : jitter() * cell),
                              3 + j * cell + (border ? 0 : jitter() * cell), {255, 255, 255, 128}));
        }
    std::vector<int> idx;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            if ((i + j) % 2)
                idx.insert(idx.end(), {a, b, d, a, d, c});
            else
                idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    Bitmap bmp = Blank(64, 64);
    Raster::DrawTriangles(bmp, {0, 0, 64, 64}, verts.data(), idx.data(), int(idx.size()), nullptr);
    const uint32_t once = Raster::Over(Raster::Premultiply({255, 255, 255, 128}), 0xFF000000u);
    const float x0 = 2, y0 = 3, x1 = 2 + n * cell, y1 = 3 + n * cell;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float cx = x + 0.5f, cy = y + 0.5f;
            bool inside = cx >= x0 && cx < x1 && cy >= y0 && cy < y1;
            ASSERT_EQ(bmp.Row(y)[x], inside ? once : 0xFF000000u) << x << ", " << y;
        }
}

// Damage tracking redraws boxes: drawing clipped to any tiling of boxes must equal drawing whole,
// for flat, alpha-ramped, multi-coloured and textured (nearest and bilinear) triangles.
TEST(Rasterizer, ClippedDrawingEqualsWholeDrawing) {
    std::mt19937 rng(11);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto byte = [&] { return uint8_t(std::uniform_int_distribution<int>(0, 255)(rng)); };
    Bitmap tex = NoiseTexture(byte);
    // Kinds: flat, alpha ramp, multi-colour, textured multi-colour, textured with one tint.
    for (int kind = 0; kind < 5; ++kind) {
        std::vector<RasterVertex> verts;
        std::vector<int> idx;
        for (int t = 0; t < 60; ++t) {
            Color32 c{byte(), byte(), byte(), byte()};
            for (int k = 0; k < 3; ++k) {
                Color32 ck = kind == 0 || kind == 4 ? c
                             : kind == 1            ? Color32{c.r, c.g, c.b, byte()}
                                                    : Color32{byte(), byte(), byte(), byte()};
                idx.push_back(int(verts.size()));
                verts.push_back(V(uni(-10, 90), uni(-10, 70), ck, uni(0, 1), uni(0, 1)));
            }
        }
        for (bool bilinear : {false, true}) {
            TextureView view{&tex, bilinear};
            const TextureView* tv = kind >= 3 ? &view : nullptr;
            Bitmap whole = Blank(80, 60);
            Raster::DrawTriangles(whole, {0, 0, 80, 60}, verts.data(), idx.data(), int(idx.size()), tv);
            Bitmap tiled = Blank(80, 60);
            for (int y = 0; y < 60; y += 13)
                for (int x = 0; x < 80; x += 17)
                    Raster::DrawTriangles(tiled, {x, y, 17, 13}, verts.data(), idx.data(), int(idx.size()),
                                          tv);
            EXPECT_EQ(whole.pixels, tiled.pixels) << "kind " << kind << (bilinear ? " bilinear" : "");
        }
    }
}

TEST(Rasterizer, SkipsDegenerateAndNonFiniteTrianglesAndStaysInTheClip) {
    Bitmap b = Blank(20, 20);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    RasterVertex tris[] = {V(1, 1),    V(10, 10), V(19, 19), // zero area
                           V(0, 0),    V(nan, 5), V(5, 9),   // NaN
                           V(-inf, 0), V(5, inf), V(9, 9)};  // infinite
    int idx[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    Raster::DrawTriangles(b, {0, 0, 20, 20}, tris, idx, 9, nullptr);
    for (uint32_t p : b.pixels)
        ASSERT_EQ(p, 0xFF000000u);
    // Far-away corners still cover what lies between them.
    RasterVertex huge[] = {V(-1e9f, -1e9f, {0, 0, 255, 255}), V(1e9f, 0, {0, 0, 255, 255}),
                           V(0, 1e9f, {0, 0, 255, 255})};
    int three[] = {0, 1, 2};
    Raster::DrawTriangles(b, {0, 0, 20, 20}, huge, three, 3, nullptr);
    for (uint32_t p : b.pixels)
        ASSERT_EQ(p, 0xFF0000FFu);
    // A triangle over everything, clipped: only the clip changes.
    RasterVertex big[] = {V(-50, -50, {255, 0, 0, 255}), V(100, -50, {255, 0, 0, 255}),
                          V(-50, 100, {255, 0, 0, 255})};
    int tri[] = {0, 1, 2};
    Raster::DrawTriangles(b, {5, 6, 4, 3}, big, tri, 3, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(b.Row(y)[x], RectInt(5, 6, 4, 3).Contains(x, y) ? 0xFFFF0000u : 0xFF0000FFu);
}

TEST(Rasterizer, PremultipliedRoundTripsAndBlendsSourceOver) {
    for (Color32 c : {Color32{10, 200, 30, 255}, Color32{255, 128, 0, 128}, Color32{40, 40, 40, 0}}) {
        Color32 back = Raster::Unpremultiply(Raster::Premultiply(c));
        if (c.a == 0) {
            EXPECT_EQ(back, (Color32{0, 0, 0, 0}));
            continue;
        }
        EXPECT_NEAR(back.r, c.r, 255 / c.a + 1);
        EXPECT_NEAR(back.g, c.g, 255 / c.a + 1);
        EXPECT_EQ(back.a, c.a);
    }
    // Half red over opaque blue: half of each.
    uint32_t p = Raster::Over(Raster::Premultiply({255, 0, 0, 128}), 0xFF0000FFu);
    EXPECT_EQ(p >> 24, 255u);
    EXPECT_NEAR(int((p >> 16) & 255), 128, 1);
    EXPECT_NEAR(int(p & 255), 127, 1);
}

// The picture-cache copy: a 2x magnified copy of a 2x2 checker keeps its corners, blends between
// texel centres, and a copy of half the pixels samples the half-size level like the full one.
TEST(Rasterizer, ScaledCopySamplesTexelCentresAndClampsEdges) {
    Bitmap src;
    src.Resize(2, 2);
    src.pixels = {0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFF000000u};
    Bitmap dst = Blank(4, 4, 0xFF00FF00u);
    Raster::ScaledCopy(dst, {0, 0, 4, 4}, src, 0, 0, 0.5, 0.5, false);
    EXPECT_EQ(dst.Row(0)[0], 0xFF000000u); // clamped corner
    EXPECT_EQ(dst.Row(3)[3], 0xFF000000u);
    uint32_t mid = dst.Row(0)[1]; // a quarter of the way from black to white
    EXPECT_NEAR(int(mid & 255), 64, 2);
    Bitmap half;
    half.Resize(1, 1);
    Raster::DownsampleRect(src, half, {0, 0, 2, 2});
    EXPECT_NEAR(int(half.pixels[0] & 255), 128, 1);
    Bitmap clipped = Blank(4, 4, 0xFF00FF00u);
    Raster::ScaledCopy(clipped, {1, 1, 2, 2}, src, 0, 0, 0.5, 0.5, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(clipped.Row(y)[x], RectInt(1, 1, 2, 2).Contains(x, y) ? dst.Row(y)[x] : 0xFF00FF00u);
}

// The level made for the usual zoom: each pixel averages the area under it, so a flat colour stays
// flat and a 2.5-pixel stripe pattern (white 0..2.5 of every 5) gives white-and-black halves per
// pair of pixels.
TEST(Rasterizer, AreaDownsampleAveragesTheAreaUnderEachPixel) {
    Bitmap src;
    src.Resize(20, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 20; ++x)
            src.Row(y)[x] = x % 5 < 2 ? 0xFFFFFFFFu : x % 5 == 2 ? 0xFF808080u : 0xFF000000u;
    Bitmap dst;
    dst.Resize(8, 2);
    Raster::AreaDownsample(src, dst, {0, 0, 20, 5}, 2.5);
    for (int x = 0; x < 8; ++x) {
        uint32_t expect =
            x % 2 == 0 ? (1.0 * 2 + 0.5 * 128.0 / 255) / 2.5 * 255 : (0.5 * 128.0 / 255) / 2.5 * 255;
        EXPECT_NEAR(int(dst.Row(0)[x] & 255), int(expect), 2) << x;
        EXPECT_EQ(dst.Row(0)[x] >> 24, 255u);
    }
}

namespace {

std::vector<PointFx> Fixed(std::initializer_list<std::pair<float, float>> pts) {
    std::vector<PointFx> out;
    for (auto [x, y] : pts)
        out.push_back(Raster::ToFixed(x, y));
    return out;
}

void Fill(Bitmap& b, const RectInt& clip, const std::vector<PointFx>& poly, uint32_t argb) {
    Raster::FillPolygon(b, clip, poly.data(), int(poly.size()),
                        Raster::PolygonBox(poly.data(), int(poly.size())), argb);
}

uint32_t Red(uint32_t argb) {
    return (argb >> 16) & 255;
}

} // namespace

// Edge pixels get their covered area; a loop traced the other way round fills the same, and
// (non-zero rule) where a shape overlaps itself it is blended once.
TEST(Rasterizer, PolygonsCoverPixelsByAreaAndOverlapsBlendOnce) {
    const auto square = Fixed({{2.5f, 3.25f}, {6.5f, 3.25f}, {6.5f, 7.75f}, {2.5f, 7.75f}});
    Bitmap once = Blank(10, 10);
    Fill(once, {0, 0, 10, 10}, square, 0xFFFFFFFFu);
    struct Case {
        int x, y;
        uint32_t red;
    };
    for (Case c : std::vector<Case>{{3, 4, 255},
                                    {2, 4, 128},
                                    {6, 4, 128},
                                    {3, 3, 192},
                                    {3, 7, 192},
                                    {2, 3, 96},
                                    {6, 7, 96},
                                    {1, 4, 0},
                                    {7, 4, 0},
                                    {3, 8, 0}})
        EXPECT_EQ(Red(once.Row(c.y)[c.x]), c.red) << c.x << ", " << c.y;

    std::vector<PointFx> reversed(square.rbegin(), square.rend());
    Bitmap back = Blank(10, 10);
    Fill(back, {0, 0, 10, 10}, reversed, 0xFFFFFFFFu);
    EXPECT_EQ(back.pixels, once.pixels);
    // Two overlapping squares in one loop, translucent: the overlap is not darker.
    const auto pair = Fixed({{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}, {3, 3}, {8, 3}, {8, 8}, {3, 8}, {3, 3}});
    Bitmap b = Blank(10, 10);
    Fill(b, {0, 0, 10, 10}, pair, Raster::Premultiply({255, 255, 255, 128}));
    EXPECT_EQ(b.Row(4)[4], b.Row(2)[2]);
    EXPECT_EQ(b.Row(4)[4], b.Row(7)[7]);
}

// Damage tracking redraws rectangles: polygons and textured rectangles must come out the same
// drawn whole or in tiles, wherever a tile edge cuts them.
TEST(Rasterizer, PolygonsAndImageRectsClippedEqualWholeDrawing) {
    std::mt19937 rng(23);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto byte = [&] { return uint8_t(std::uniform_int_distribution<int>(0, 255)(rng)); };
    Bitmap tex = NoiseTexture(byte);
    struct Shape {
        std::vector<PointFx> poly;
        uint32_t argb;
        RasterVertex a, c;
    };
    std::vector<Shape> shapes;
    for (int s = 0; s < 40; ++s) {
        Shape sh;
        int n = 3 + s % 9;
        for (int k = 0; k < n; ++k) // self-crossing stars and slivers, partly outside the bitmap
            sh.poly.push_back(Raster::ToFixed(uni(-15, 95), uni(-15, 75)));
        sh.argb = Raster::Premultiply({byte(), byte(), byte(), s % 3 ? byte() : uint8_t(255)});
        sh.a = V(uni(-10, 80), uni(-10, 60), {byte(), byte(), byte(), byte()}, uni(0, 1), uni(0, 1));
        sh.c = V(sh.a.x + uni(-30, 30), sh.a.y + uni(-30, 30), {}, uni(0, 1), uni(0, 1));
        shapes.push_back(sh);
    }
    for (bool bilinear : {false, true}) {
        TextureView view{&tex, bilinear};
        // `b` holds the target from (ox, oy) on.
        auto draw = [&](Bitmap& b, const RectInt& clip, int ox = 0, int oy = 0) {
            for (const Shape& sh : shapes) {
                Raster::FillPolygon(b, clip, sh.poly.data(), int(sh.poly.size()),
                                    Raster::PolygonBox(sh.poly.data(), int(sh.poly.size())), sh.argb, ox, oy);
                Raster::DrawImageRect(b, clip, sh.a, sh.c, view, ox, oy);
            }
        };
        Bitmap whole = Blank(80, 60);
        draw(whole, {0, 0, 80, 60});
        Bitmap tiled = Blank(80, 60);
        for (int y = 0; y < 60; y += 13)
            for (int x = 0; x < 80; x += 17)
                draw(tiled, {x, y, 17, 13});
        EXPECT_EQ(whole.pixels, tiled.pixels) << (bilinear ? "bilinear" : "nearest");
        // A tile bitmap of its own (as picture cache tiles are).
        Bitmap tile = Blank(21, 15);
        draw(tile, {30, 20, 21, 15}, 30, 20);
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 21; ++x)
                ASSERT_EQ(tile.Row(y)[x], whole.Row(20 + y)[30 + x]) << x << ", " << y;
    }
}

// A textured rectangle covers exactly the pixels of its two triangles and samples as they do.
TEST(Rasterizer, ImageRectsMatchTheirTriangles) {
    Bitmap tex;
    tex.Resize(4, 3);
    for (size_t i = 0; i < tex.pixels.size(); ++i)
        tex.pixels[i] = Raster::Premultiply({uint8_t(40 * i), uint8_t(255 - 20 * i), 90, 255});
    for (bool bilinear : {false, true}) {
        TextureView view{&tex, bilinear};
        RasterVertex a = V(3.3f, 17.6f, {200, 150, 255, 180}, 0, 1), c = V(21.7f, 4.2f, a.color, 1, 0);
        RasterVertex b = V(c.x, a.y, a.color, 1, 1), d = V(a.x, c.y, a.color, 0, 0);
        RasterVertex quad[4] = {a, b, c, d};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        Bitmap tris = Blank(26, 22), rect = Blank(26, 22);
        Raster::DrawTriangles(tris, {0, 0, 26, 22}, quad, idx, 6, &view);
        Raster::DrawImageRect(rect, {0, 0, 26, 22}, a, c, view);
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 26; ++x) {
                uint32_t p = tris.Row(y)[x], q = rect.Row(y)[x];
                ASSERT_EQ(p == 0xFF000000u, q == 0xFF000000u) << x << ", " << y; // same pixels covered
                for (int shift = 0; shift < 24; shift += 8)
                    ASSERT_NEAR(int((p >> shift) & 255), int((q >> shift) & 255), 2) << x << ", " << y;
            }
    }
}

// Two triangles a b c, a c d with a b and c d level (the bands a round picture is cut into) are
// drawn a row at a time as one: pixel for pixel what the two triangles drawn apart give. A quad
// whose texture is not one plane across it (a rectangle's texture on a trapezoid), one of two
// colours or one that crosses itself is still drawn as two triangles.
TEST(Rasterizer, BandsDrawWhatTheirTwoTrianglesDraw) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> byte(0, 255);
    Bitmap tex = NoiseTexture([&] { return uint8_t(byte(rng)); });
    std::uniform_real_distribution<float> at(-3, 29), level(-2, 24);
    const Color32 white{255, 255, 255, 255}, tint{220, 120, 255, 160};
    struct Case {
        const char* what;
        bool textured, bilinear, planeUv, twoColours, crossed;
        Color32 colour;
    };
    const Case cases[] = {
        {"pixel for pixel", true, false, true, false, false, white},
        {"filtered, tinted", true, true, true, false, false, tint},
        {"one colour", false, false, true, false, false, tint},
        {"a rectangle's texture", true, false, false, false, false, white},
        {"two colours", false, false, true, true, false, tint},
        {"crossed", true, false, true, false, true, white},
    };
    for (const Case& k : cases)
        for (int trial = 0; trial < 40; ++trial) {
            float y0 = level(rng), y1 = level(rng);
            if (std::abs(y0 - y1) < 0.5f) y1 = y0 + 3;
            float ax = at(rng), bx = at(rng), dx = at(rng), cx = at(rng);
            if (trial == 0) y0 = 3, y1 = 15, ax = 2, bx = 20, dx = 4, cx = 18; // whole pixels
            if ((bx - ax) * (cx - dx) <= 0) std::swap(cx, dx);
            if (k.crossed) std::swap(cx, dx);
            // uv: one plane over the quad (a picture cut to a shape), or each corner its own.
            auto uv = [&](float x, float y, float cu, float cv) {
                return k.planeUv ? std::pair{(x - 1.5f) / 9.0f, (y - 2.5f) / 7.0f} : std::pair{cu, cv};
            };
            auto corner = [&](float x, float y, float cu, float cv, Color32 c) {
                auto [u, v] = uv(x, y, cu, cv);
                return V(x, y, c, u, v);
            };
            const Color32 other = k.twoColours ? Color32{10, 200, 40, 255} : k.colour;
            RasterVertex quad[4] = {corner(ax, y0, 0, 1, k.colour), corner(bx, y0, 1, 1, k.colour),
                                    corner(cx, y1, 1, 0, k.colour), corner(dx, y1, 0, 0, other)};
            TextureView view{&tex, k.bilinear};
            const TextureView* t = k.textured ? &view : nullptr;
            const int band[6] = {0, 1, 2, 0, 2, 3}, first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
            Bitmap one = Blank(28, 24, 0x80402010u), apart = one;
            Raster::DrawTriangles(one, {0, 0, 28, 24}, quad, band, 6, t);
            Raster::DrawTriangles(apart, {0, 0, 28, 24}, quad, first, 3, t);
            Raster::DrawTriangles(apart, {0, 0, 28, 24}, quad, second, 3, t);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 28; ++x)
                    ASSERT_EQ(one.Row(y)[x], apart.Row(y)[x])
                        << k.what << " " << trial << ": " << x << ", " << y;
        }
}

// A picture landing pixel for pixel (unfiltered triangles one texel per pixel, or an unscaled copy
// on whole pixels) is read straight from its rows: every pixel still takes the texel whose square
// holds its centre, translucent texels blend over what is there and clear ones leave it.
// Blended rows are worked out several pixels at a time: every pixel must be what blending it alone
// gives (and, untinted, source-over), whatever mix of clear, opaque and translucent texels and
// whatever lies below; and the same again when the clear parts of each row (RowCoverage) are
// passed by.
TEST(Rasterizer, BlendedRowsMatchBlendingPixelByPixel) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> byte(0, 255);
    auto premultiplied = [&](int alpha) {
        return Raster::Premultiply(
            {uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(byte(rng)), uint8_t(alpha)});
    };
    const int w = 61, h = 9;
    Bitmap tex, dest;
    tex.Resize(w, h);
    dest.Resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Runs of clear, opaque, translucent and mixed texels, four and eight long; below, a
            // ring's rows: clear at both ends and for 28 texels in the middle.
            const int run = (x / (y < 3 ? 4 : 8) + y) % 4;
            int alpha = run == 0 ? 0 : run == 1 ? 255 : run == 2 ? 1 + byte(rng) % 254 : byte(rng);
            if (y >= 6) alpha = x < 5 + y - 6 || (x >= 13 && x < 41) || x >= 56 ? 0 : byte(rng);
            tex.Row(y)[x] = premultiplied(alpha);
            dest.Row(y)[x] = premultiplied(y % 2 ? 255 : byte(rng));
        }
    const RowCoverage coverage = RowCoverage::Of(tex);
    ASSERT_EQ(coverage.rows[7].holeFrom, 13);
    ASSERT_EQ(coverage.rows[7].holeTo, 41);
    for (Color32 tint : {Color32{255, 255, 255, 255}, Color32{200, 90, 255, 170}}) {
        Raster::ImageDraw how;
        how.tint = tint;
        how.bilinear = false;
        how.blend = true;
        Bitmap rows = dest, pixels = dest;
        Raster::DrawImage(rows, {0, 0, w, h}, tex, 0, 0, 1, 1, how);
        for (int x = 0; x < w; ++x)
            Raster::DrawImage(pixels, {x, 0, 1, h}, tex, 0, 0, 1, 1, how);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(rows.Row(y)[x], pixels.Row(y)[x]) << int(tint.a) << ": " << x << ", " << y;
                if (tint.a == 255) {
                    ASSERT_EQ(rows.Row(y)[x], Raster::Over(tex.Row(y)[x], dest.Row(y)[x])) << x << ", " << y;
                }
            }
        // With the coverage, whole and from a few texels in (the clip and the source both cut).
        for (int shift : {0, 7}) {
            Bitmap plain = dest, covered = dest;
            Raster::DrawImage(plain, {3, 0, w - 10, h}, tex, shift, 0, 1, 1, how);
            how.coverage = &coverage;
            Raster::DrawImage(covered, {3, 0, w - 10, h}, tex, shift, 0, 1, 1, how);
            how.coverage = nullptr;
            ASSERT_EQ(plain.pixels, covered.pixels) << int(tint.a) << ", from " << shift;
        }
    }
}

TEST(Rasterizer, PixelForPixelPicturesTakeTheTexelUnderEachPixel) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    Bitmap tex = NoiseTexture([&] { return uint8_t(byte(rng)); });
    for (int i = 0; i < 9; ++i) // a fully opaque row and a fully clear one among the random ones
        tex.Row(2)[i] |= 0xFF000000u, tex.Row(4)[i] = 0;
    const uint32_t below = Raster::Premultiply({30, 200, 90, 255});
    struct Case {
        float left, top, scale;
    };
    // Whole pixels; fractions; and the few parts in a million a layout leaves in a scale.
    for (const Case& k : {Case{5, 3, 1}, Case{5.3f, 2.8f, 1}, Case{4.6f, 3.45f, 1.00002f}}) {
        TextureView view{&tex, false};
        const float right = k.left + 9 * k.scale, bottom = k.top + 7 * k.scale;
        RasterVertex a = V(k.left, bottom, {255, 255, 255, 255}, 0, 1), c = V(right, k.top, a.color, 1, 0);
        RasterVertex quad[4] = {a, V(right, bottom, a.color, 1, 1), c, V(k.left, k.top, a.color, 0, 0)};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        Bitmap out = Blank(20, 14, below);
        Raster::DrawTriangles(out, {0, 0, 20, 14}, quad, idx, 6, &view);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 20; ++x) {
                const float u = (float(x) + 0.5f - k.left) / k.scale, v = (float(y) + 0.5f - k.top) / k.scale;
                const bool inside = u >= 0 && u < 9 && v >= 0 && v < 7;
                const uint32_t want = inside ? Raster::Over(tex.Row(int(v))[int(u)], below) : below;
                ASSERT_EQ(out.Row(y)[x], want) << k.left << " " << k.scale << ": " << x << ", " << y;
            }
    }
    // An unscaled copy on whole pixels, blended and not.
    for (bool blend : {false, true}) {
        Bitmap out = Blank(12, 10, below);
        Raster::ScaledCopy(out, {2, 1, 9, 7}, tex, -2, -1, 1, 1, blend);
        for (int y = 1; y < 8; ++y)
            for (int x = 2; x < 11; ++x) {
                const uint32_t texel = tex.Row(y - 1)[x - 2];
                ASSERT_EQ(out.Row(y)[x], blend ? Raster::Over(texel, below) : texel) << x << ", " << y;
            }
    }
}
