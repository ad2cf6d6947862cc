// Mip levels of textures: how they are made, and that the renderer draws minified mipmapped
// textures from the filtered level instead of skipping texels.
#include <gtest/gtest.h>

#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {

std::shared_ptr<Texture2D> Checker(int size) {
    auto t = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->SetPixel32(x, y, (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
    t->Apply();
    return t;
}

// Transparent, with one-texel white rows every 8 texels: nearest sampling at a quarter drops most of them.
std::shared_ptr<Texture2D> ThinLines(int size) {
    auto t = Texture2D::Create(size, size);
    for (int y = 3; y < size; y += 8)
        for (int x = 0; x < size; ++x)
            t->SetPixel32(x, y, {255, 255, 255, 255});
    t->Apply();
    return t;
}

} // namespace

TEST(Mipmaps, LevelSizesHalveRoundingUpDownToOne) {
    Texture2D t(5, 3);
    ASSERT_EQ(t.MipLevelCount(), 4); // 5x3, 3x2, 2x1, 1x1
    const int sizes[4][2] = {{5, 3}, {3, 2}, {2, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(t.MipLevel(k).Width(), sizes[k][0]) << k;
        EXPECT_EQ(t.MipLevel(k).Height(), sizes[k][1]) << k;
    }
    EXPECT_EQ(t.MipLevel(9).Width(), 1); // clamped to the last level
    EXPECT_EQ(Texture2D(0, 0).MipLevelCount(), 1);
    EXPECT_TRUE(Texture2D(0, 0).MipLevel(3).Empty());
}

TEST(Mipmaps, AveragesInPremultipliedAlphaSoEdgesKeepTheirColour) {
    struct Case {
        const char* what;
        Color32 in[4];
        Color32 out;
    } cases[] = {
        {"opaque average",
         {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}},
         {128, 128, 128, 255}},
        // Transparent black must not darken the white beside it.
        {"white edge",
         {{255, 255, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 128}, {0, 0, 0, 0}},
         {255, 255, 255, 96}},
        {"coloured by weight",
         {{255, 0, 0, 192}, {0, 0, 255, 64}, {0, 0, 0, 0}, {0, 0, 0, 0}},
         {191, 0, 64, 64}},
        {"all transparent", {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 0, 0}, {9, 9, 9, 0}}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Image img(2, 2);
        for (int i = 0; i < 4; ++i)
            img.SetPixel(i % 2, i / 2, c.in[i]);
        Color32 got = Texture2D::Downsample(img).GetPixel(0, 0);
        EXPECT_EQ(got, c.out) << c.what << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                              << int(got.a);
    }
    // Odd edges average only the texels that exist.
    Image odd(3, 1, {10, 20, 30, 255});
    odd.SetPixel(2, 0, {200, 100, 50, 100});
    EXPECT_EQ(Texture2D::Downsample(odd).GetPixel(1, 0), (Color32{200, 100, 50, 100}));
}

TEST(Mipmaps, LevelsFollowAppliedPixels) {
    auto t = SolidTexture(4, 4, {255, 0, 0, 255});
    EXPECT_EQ(t->MipLevel(2).GetPixel(0, 0), (Color32{255, 0, 0, 255}));
    t->image().Fill({0, 0, 255, 255});
    t->Apply();
    EXPECT_EQ(t->MipLevel(2).GetPixel(0, 0), (Color32{0, 0, 255, 255}));
}

// A 64-texel texture drawn 16 pixels wide (a quarter): with mipmaps every pixel shows the average
// of its 4x4 texels; without, nearest sampling picks single texels (point filtering, so the
// difference is the level alone).
TEST(Mipmaps, MinifiedTexturesDrawFromTheFilteredLevel) {
    for (bool mip : {false, true}) {
        Scene s(160, 100); // 10 pixels per unit
        ASSERT_TRUE(s.renderer);
        MakeCamera(5);
        auto checker = Checker(64);
        auto lines = ThinLines(64);
        checker->mipmaps = mip;
        lines->mipmaps = mip;
        checker->filterMode = lines->filterMode = FilterMode::Point;
        MakeSprite(checker, {-3.2f, 0, 0}, Color::white(), 0, 40); // 1.6 units: pixels 40..55
        MakeSprite(lines, {3.2f, 0, 0}, Color::white(), 0, 40);    // pixels 104..119
        s.Step();
        Image f = s.Frame();
        int greys = 0, rowsWithLine = 0;
        for (int y = 42; y < 56; ++y) {
            for (int x = 42; x < 56; ++x) {
                Color32 c = f.GetPixel(x, y);
                greys += std::abs(int(c.r) - 128) <= 2 && c.r == c.g && c.g == c.b;
            }
            Color32 l = f.GetPixel(110, y);
            if (mip && l.r > 0) {
                ++rowsWithLine;
                EXPECT_NEAR(l.r, 64, 3) << "row " << y; // a quarter of the white, over black
            }
        }
        if (mip) {
            EXPECT_EQ(greys, 14 * 14) << "the checker averages to grey";
            EXPECT_EQ(rowsWithLine, 7) << "one texel row in eight shows in every other pixel row";
        } else {
            EXPECT_EQ(greys, 0) << "nearest sampling: black and white only";
        }
    }
}

// Magnified or near 1:1, a mipmapped texture draws exactly as one without mipmaps.
TEST(Mipmaps, LevelZeroAtOrAboveOnePixelPerTexel) {
    for (float ppu : {10.0f, 12.0f, 4.0f}) { // 1, 0.83 and 2.5 pixels per texel
        Image frames[2];
        for (int mip = 0; mip < 2; ++mip) {
            Scene s(160, 100);
            ASSERT_TRUE(s.renderer);
            MakeCamera(5);
            auto checker = Checker(32);
            checker->mipmaps = mip == 1;
            MakeSprite(checker, {0.13f, -0.07f, 0}, {1, 0.8f, 0.6f, 0.9f}, 0, ppu);
            s.Step();
            frames[mip] = s.Frame();
        }
        EXPECT_TRUE(frames[0] == frames[1]) << "ppu " << ppu;
    }
}
