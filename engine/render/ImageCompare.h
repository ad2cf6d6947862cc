// ImageCompare: pixel comparison for golden-image tests. Two images match when they have the same
// size and at most a given share of pixels differs by more than a per-channel tolerance. A diff
// image shows where they differ (red) over a faint copy of the expected image.
//
// CompareWithGolden loads the expected image from a PNG file; on a mismatch (or a missing golden)
// it writes the actual image and the diff next to each other in a failure folder, so a changed
// rendering can be inspected and, if right, copied over the golden file.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/Image.h"

namespace Korvane::Engine {

struct ImageCompareOptions {
    int channelTolerance = 0;          // per-channel difference (0..255) that still counts as equal
    double maxDifferentFraction = 0;   // share of pixels (0..1) allowed to differ beyond it
    bool ignoreColorUnderZeroAlpha = true; // two invisible pixels are equal whatever their rgb
};

struct ImageCompareResult {
    bool match = false;
    bool sizeMismatch = false;
    size_t differentPixels = 0;
    size_t totalPixels = 0;
    int maxChannelDifference = 0;
    Image diff; // empty when the sizes differ

    // One line for a test failure message.
    std::string Describe() const;
};

ImageCompareResult CompareImages(const Image& actual, const Image& expected, const ImageCompareOptions& options = {});

struct GoldenCompareResult {
    bool match = false;
    std::string message; // why it failed, and where the actual image and the diff were written
    ImageCompareResult comparison;
};

// failureDir: where "<golden name>.actual.png" and "<golden name>.diff.png" go on failure (created
// if missing); empty writes nothing.
GoldenCompareResult CompareWithGolden(const Image& actual, const std::string& goldenPath,
                                      const ImageCompareOptions& options = {}, const std::string& failureDir = {});

} // namespace Korvane::Engine
