/*
 * Checks the PNG encoder and decoder in memory and through files: pixels must survive a round trip
 * exactly, and bad input must give an empty result with an error text.
 */
#include "engine/render/PngCodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace Korvane::Engine;

namespace {
Image Pattern(int w, int h) {
    Image img(w, h);
    // The casts wrap at 256, so red at x = 8 is 296 - 256 = 40. Alpha varies as well, which
    // exposes any premultiplying on the way.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, {uint8_t(x * 37), uint8_t(y * 91), uint8_t(x ^ y), uint8_t((x + y) * 13)});
    return img;
}
} // namespace

TEST(PngCodec, RoundTripKeepsEveryPixelIncludingStraightAlpha) {
    Image img = Pattern(17, 9);
    img.SetPixel(0, 0, {200, 100, 50, 0}); // colour under zero alpha must survive
    std::vector<uint8_t> png = EncodePng(img);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_EQ(png[2], 'N');
    EXPECT_EQ(png[3], 'G');
    Image back = DecodePng(png);
    EXPECT_EQ(back, img);
}

TEST(PngCodec, BadInputGivesAnErrorNotACrash) {
    std::string error;
    EXPECT_TRUE(EncodePng(Image(), &error).empty());
    EXPECT_FALSE(error.empty());

    // Cleared before each call, so text left by an earlier failure cannot satisfy the next check.
    error.clear();
    EXPECT_TRUE(DecodePng({}, &error).Empty());
    EXPECT_FALSE(error.empty());

    std::vector<uint8_t> png = EncodePng(Pattern(8, 8));
    std::vector<uint8_t> truncated(png.begin(), png.begin() + long(png.size() / 2));
    error.clear();
    EXPECT_TRUE(DecodePng(truncated, &error).Empty());
    EXPECT_FALSE(error.empty());

    std::vector<uint8_t> garbage(100, 0x42);
    // Called without an error string, since failing must also work when the caller wants no
    // message.
    EXPECT_TRUE(DecodePng(garbage).Empty());
}

TEST(PngCodec, FileHelpersRoundTripAndReportMissingFiles) {
    auto path = std::filesystem::temp_directory_path() / ("png_codec_test_" + std::to_string(::getpid()) + ".png");
    Image img = Pattern(5, 4);
    ASSERT_TRUE(WritePngFile(path.string(), img));
    EXPECT_EQ(ReadPngFile(path.string()), img);
    // Removing the file turns the same path into the missing one read next.
    std::filesystem::remove(path);

    std::string error;
    EXPECT_TRUE(ReadPngFile(path.string(), &error).Empty());
    EXPECT_NE(error.find(path.string()), std::string::npos);
    EXPECT_FALSE(WritePngFile("/nonexistent-dir/x.png", img, &error));
}
