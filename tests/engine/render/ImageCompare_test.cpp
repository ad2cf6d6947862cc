/*
 * Checks the pixel comparison and the golden-file comparison built around it. Most cases copy a
 * small generated picture and change chosen pixels, so the expected counts are known exactly. The
 * golden test goes through real PNG files in a temporary directory, and its order matters: the
 * matching case runs first, while the failures folder does not exist yet.
 */
#include "engine/render/ImageCompare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/render/PngCodec.h"

using namespace Korvane::Engine;

namespace {
// Each step adds 20, so red and green fit a byte only up to coordinate 12 (240); at 13 the cast
// would wrap.
Image Gradientish(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, {uint8_t(x * 20), uint8_t(y * 20), 128, 255});
    return img;
}

// The process id keeps parallel runs apart, and leftovers under the same name are removed. The
// directory itself is not created; the caller does that.
std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}
} // namespace

TEST(ImageCompare, ToleranceAndFractionDecideTheMatch) {
    Image expected = Gradientish(10, 10);
    Image actual = expected;
    actual.SetPixel(1, 1, {20, 20, 131, 255});  // off by 3 in blue
    actual.SetPixel(5, 5, {0, 0, 0, 255});      // far off
    actual.SetPixel(6, 5, {120, 100, 128, 250}); // off by 5 in alpha

    struct Case {
        int tolerance;
        double fraction;
        size_t different;
        bool match;
    };
    // A pixel counts only when its largest channel difference exceeds the tolerance. The three
    // differ by 3, 128 and 5, so tolerance 3 leaves two and tolerance 5 leaves one. The fraction
    // limit is inclusive: 1 / 100 passes at 0.01 but not at 0.009.
    const Case cases[] = {
        {0, 0.0, 3, false},
        {3, 0.0, 2, false},
        {5, 0.0, 1, false},
        {5, 0.01, 1, true},   // one pixel in a hundred allowed
        {5, 0.009, 1, false},
        {255, 0.0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tolerance " << c.tolerance << ", fraction " << c.fraction);
        ImageCompareResult r = CompareImages(actual, expected, {c.tolerance, c.fraction});
        EXPECT_EQ(r.differentPixels, c.different);
        EXPECT_EQ(r.match, c.match);
        EXPECT_EQ(r.totalPixels, 100u);
        // The maximum ignores the tolerance, so it stays 128 even when no pixel counts as
        // different.
        EXPECT_EQ(r.maxChannelDifference, 128); // pixel (5,5): blue 128 -> 0
    }
    EXPECT_TRUE(CompareImages(expected, expected).match);
}

TEST(ImageCompare, DiffMarksExactlyTheDifferingPixels) {
    Image expected = Gradientish(4, 3);
    Image actual = expected;
    actual.SetPixel(2, 1, {255, 255, 255, 255});
    ImageCompareResult r = CompareImages(actual, expected);
    ASSERT_EQ(r.diff.Width(), 4);
    ASSERT_EQ(r.diff.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            Color32 c = r.diff.GetPixel(x, y);
            // Pure opaque red is reserved for differing pixels; the others may have any other
            // opaque colour.
            bool red = c == Color32{255, 0, 0, 255};
            EXPECT_EQ(red, x == 2 && y == 1) << x << "," << y;
            EXPECT_EQ(c.a, 255);
        }
    EXPECT_NE(r.Describe().find("1 of 12"), std::string::npos) << r.Describe();
}

TEST(ImageCompare, SizeMismatchNeverMatchesAndInvisibleColourIsIgnored) {
    // These options would accept any pixel difference, so only the size check can refuse the
    // match.
    ImageCompareResult r = CompareImages(Image(3, 3), Image(3, 4), {255, 1.0});
    EXPECT_FALSE(r.match);
    EXPECT_TRUE(r.sizeMismatch);
    EXPECT_TRUE(r.diff.Empty());

    // Both images are fully transparent, so by default their opposite colours do not count.
    Image a(2, 1, {0, 0, 0, 0}), b(2, 1, {255, 255, 255, 0});
    EXPECT_TRUE(CompareImages(a, b).match);
    ImageCompareOptions strict;
    strict.ignoreColorUnderZeroAlpha = false;
    EXPECT_EQ(CompareImages(a, b, strict).differentPixels, 2u);
}

TEST(ImageCompare, GoldenFilesMatchOrLeaveTheActualAndDiffBehind) {
    auto dir = TempDir("image_compare_test");
    std::filesystem::create_directories(dir);
    std::string golden = (dir / "scene.png").string();
    std::string failures = (dir / "failures").string();
    Image expected = Gradientish(8, 8);
    ASSERT_TRUE(WritePngFile(golden, expected));

    GoldenCompareResult same = CompareWithGolden(expected, golden, {}, failures);
    EXPECT_TRUE(same.match) << same.message;
    // A match must not even create the failures folder.
    EXPECT_FALSE(std::filesystem::exists(failures));

    Image changed = expected;
    changed.SetPixel(3, 3, {1, 2, 3, 255});
    GoldenCompareResult differs = CompareWithGolden(changed, golden, {}, failures);
    EXPECT_FALSE(differs.match);
    EXPECT_EQ(differs.comparison.differentPixels, 1u);
    // The output names come from the golden's own: scene.png gives scene.actual.png and
    // scene.diff.png.
    EXPECT_EQ(ReadPngFile(failures + "/scene.actual.png"), changed);
    EXPECT_EQ(ReadPngFile(failures + "/scene.diff.png").GetPixel(3, 3), (Color32{255, 0, 0, 255}));
    EXPECT_NE(differs.message.find("scene.diff.png"), std::string::npos) << differs.message;

    GoldenCompareResult resized = CompareWithGolden(Image(4, 4), golden);
    EXPECT_FALSE(resized.match);
    EXPECT_NE(resized.message.find("4x4"), std::string::npos) << resized.message;

    GoldenCompareResult missing = CompareWithGolden(changed, (dir / "new.png").string(), {}, failures);
    EXPECT_FALSE(missing.match);
    EXPECT_NE(missing.message.find("no golden image"), std::string::npos);
    EXPECT_EQ(ReadPngFile(failures + "/new.actual.png"), changed); // ready to become the golden
    std::filesystem::remove_all(dir);
}
