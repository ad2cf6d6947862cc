/*
 * Checks pixel storage, cropping, alpha bounds and colour conversion. Pixels lie row by row from
 * the top; reading outside the image gives a default colour and writing there changes nothing.
 * Crop rectangles are cut to the image instead of being refused.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

using namespace Korvane::Engine;

namespace {
// 4x3 image whose pixel (x, y) encodes its own coordinates.
Image Numbered() {
    Image img(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) img.SetPixel(x, y, {uint8_t(x), uint8_t(y), 0, 255});
    return img;
}
} // namespace

TEST(Image, RowZeroIsTopAndOutOfRangeAccessIsHarmless) {
    Image img = Numbered();
    EXPECT_EQ(img.Row(0)[3], (Color32{3, 0, 0, 255}));
    // The index is y * width + x, so this is pixel (1, 2).
    EXPECT_EQ(img.Pixels()[2 * 4 + 1], (Color32{1, 2, 0, 255}));
    EXPECT_EQ(img.GetPixel(-1, 0), Color32{});
    EXPECT_EQ(img.GetPixel(4, 0), Color32{});
    EXPECT_EQ(img.GetPixel(0, 3), Color32{});
    Image before = img;
    img.SetPixel(4, 0, {9, 9, 9, 9});
    img.SetPixel(0, -1, {9, 9, 9, 9});
    EXPECT_EQ(img, before);
    EXPECT_TRUE(Image(-2, 5).Empty());
    EXPECT_TRUE(Image(-2, 5).Pixels().empty());
}

TEST(Image, CropClipsToTheImage) {
    Image img = Numbered();
    Image inner = img.Crop({1, 1, 2, 2});
    ASSERT_EQ(inner.Width(), 2);
    ASSERT_EQ(inner.Height(), 2);
    EXPECT_EQ(inner.GetPixel(0, 0), (Color32{1, 1, 0, 255}));
    EXPECT_EQ(inner.GetPixel(1, 1), (Color32{2, 2, 0, 255}));

    // The right edge stays at -5 + 7 = 2 while the left moves to 0, leaving two columns of the
    // last row.
    Image clipped = img.Crop({-5, 2, 7, 100});
    ASSERT_EQ(clipped.Width(), 2);
    ASSERT_EQ(clipped.Height(), 1);
    EXPECT_EQ(clipped.GetPixel(1, 0), (Color32{1, 2, 0, 255}));

    EXPECT_TRUE(img.Crop({4, 0, 3, 3}).Empty());
    EXPECT_TRUE(img.Crop({0, 0, 0, 3}).Empty());
    EXPECT_EQ(img.Crop({0, 0, 2147483647, 2147483647}), img);
}

TEST(Image, AlphaBoundsFindsTheVisiblePixels) {
    Image img(6, 5);
    EXPECT_TRUE(img.AlphaBounds().Empty());
    img.SetPixel(4, 1, {0, 0, 0, 1});
    img.SetPixel(2, 3, {0, 0, 0, 200});
    // Columns 2 to 4 and rows 1 to 3, both ends included, give a 3 by 3 box.
    EXPECT_EQ(img.AlphaBounds(), (RectInt{2, 1, 3, 3}));
    // Alpha must be above the threshold, so the pixel with alpha 1 drops out.
    EXPECT_EQ(img.AlphaBounds(1), (RectInt{2, 3, 1, 1}));
}

TEST(Image, ColourConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(ToColor32({0.5f, 1.5f, -1.0f, 1.0f}), (Color32{128, 255, 0, 255}));
    EXPECT_EQ(ToColor32({std::nanf(""), 0.2f, 0.0f, 0.0f}), (Color32{0, 51, 0, 0}));
    EXPECT_EQ(ToColor32(ToColor({12, 34, 56, 78})), (Color32{12, 34, 56, 78}));
}
