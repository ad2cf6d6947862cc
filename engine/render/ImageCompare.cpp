/*
 * Compares two pictures pixel by pixel, counting differences and painting a diff image in the same
 * pass. CompareWithGolden wraps this with file access: it loads the expected picture, runs
 * CompareImages, and returns at once on a match. Otherwise it builds up a message and, if given a
 * folder, saves pictures there. Failures are reported through the result's fields and message.
 */
#include "engine/render/ImageCompare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/render/PngCodec.h"

namespace Korvane::Engine {

namespace {

// Takes the largest single channel difference, not the sum, so the tolerance applies to each
// channel separately. Alpha counts like a colour channel.
int ChannelDifference(Color32 a, Color32 b, bool ignoreInvisible) {
    if (ignoreInvisible && a.a == 0 && b.a == 0) return 0;
    int d = std::abs(int(a.r) - int(b.r));
    d = std::max(d, std::abs(int(a.g) - int(b.g)));
    d = std::max(d, std::abs(int(a.b) - int(b.b)));
    return std::max(d, std::abs(int(a.a) - int(b.a)));
}

// Matching pixels as a pale grey of the expected image, so the red marks stand out in context.
Color32 Faded(Color32 c) {
    int luma = (int(c.r) * 3 + int(c.g) * 6 + int(c.b)) / 10;
    luma = luma * c.a / 255 + 255 - c.a; // as seen over white
    // Squeezes brightness into 191..254: opaque black gives 191, while white or a fully
    // transparent pixel gives 254.
    auto v = uint8_t(191 + luma / 4);
    return {v, v, v, 255};
}

} // namespace

std::string ImageCompareResult::Describe() const {
    if (sizeMismatch) return "the images differ in size";
    char text[160];
    // Two empty images have zero pixels, so the division is guarded.
    double percent = totalPixels ? 100.0 * double(differentPixels) / double(totalPixels) : 0.0;
    std::snprintf(text, sizeof text, "%zu of %zu pixels (%.3f%%) differ beyond the tolerance; largest channel difference %d",
                  differentPixels, totalPixels, percent, maxChannelDifference);
    return text;
}

ImageCompareResult CompareImages(const Image& actual, const Image& expected, const ImageCompareOptions& options) {
    ImageCompareResult r;
    // Returns with `match` false and no diff, because pixels of differently sized images cannot be
    // paired by index.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        r.sizeMismatch = true;
        return r;
    }
    r.totalPixels = actual.Pixels().size();
    r.diff = Image(actual.Width(), actual.Height());
    // A negative tolerance would make even identical pixels, with difference 0, count as
    // different.
    const int tolerance = std::max(options.channelTolerance, 0);
    for (size_t i = 0; i < r.totalPixels; ++i) {
        Color32 a = actual.Pixels()[i], e = expected.Pixels()[i];
        int d = ChannelDifference(a, e, options.ignoreColorUnderZeroAlpha);
        // Updated before the tolerance test, so it can be above zero even when no pixel is counted
        // as different.
        r.maxChannelDifference = std::max(r.maxChannelDifference, d);
        if (d > tolerance) {
            ++r.differentPixels;
            r.diff.Pixels()[i] = {255, 0, 0, 255};
        } else {
            r.diff.Pixels()[i] = Faded(e);
        }
    }
    // The limit is inclusive: a fraction of 0.25 over 200 pixels allows 50 differing pixels, and
    // 51 fail.
    double allowed = std::clamp(options.maxDifferentFraction, 0.0, 1.0) * double(r.totalPixels);
    r.match = double(r.differentPixels) <= allowed;
    return r;
}

GoldenCompareResult CompareWithGolden(const Image& actual, const std::string& goldenPath,
                                      const ImageCompareOptions& options, const std::string& failureDir) {
    GoldenCompareResult result;
    std::string readError;
    Image expected = ReadPngFile(goldenPath, &readError);
    // An empty picture is treated as no golden at all; `match` stays false and the actual image
    // can still be saved below, ready to become the golden.
    if (expected.Empty()) {
        result.message = "no golden image: " + readError;
    } else {
        result.comparison = CompareImages(actual, expected, options);
        result.match = result.comparison.match;
        if (result.match) return result;
        result.message = goldenPath + ": " + result.comparison.Describe();
        if (result.comparison.sizeMismatch) {
            result.message += " (actual " + std::to_string(actual.Width()) + "x" + std::to_string(actual.Height()) +
                              ", golden " + std::to_string(expected.Width()) + "x" + std::to_string(expected.Height()) + ")";
        }
    }
    if (failureDir.empty()) return result;

    std::error_code ec;
    // The error_code overload keeps a file system error from throwing out of the comparison.
    std::filesystem::create_directories(failureDir, ec);
    // Only the file name without its last extension is used: "shots/menu.png" gives
    // "menu.actual.png" and "menu.diff.png".
    std::string stem = std::filesystem::path(goldenPath).stem().string();
    std::string actualPath = (std::filesystem::path(failureDir) / (stem + ".actual.png")).string();
    std::string writeError;
    if (WritePngFile(actualPath, actual, &writeError)) result.message += "; actual image: " + actualPath;
    else result.message += "; could not save the actual image: " + writeError;
    // There is no diff when the golden could not be loaded or the sizes differ, so only the actual
    // image is written then.
    if (!result.comparison.diff.Empty()) {
        std::string diffPath = (std::filesystem::path(failureDir) / (stem + ".diff.png")).string();
        if (WritePngFile(diffPath, result.comparison.diff, &writeError)) result.message += "; diff: " + diffPath;
    }
    return result;
}

} // namespace Korvane::Engine
