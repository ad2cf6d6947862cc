/*
 * Checks how a picture is split into an outline and separately placed parts, starting from the
 * group with the id Parts. FromMemory and Load return the result by value: ok tells whether it can
 * be used, error says why not, and warnings list parts that were left out of an otherwise good
 * picture. Sizes and placements are in raster pixels, so they grow with the scale. The last tests
 * load the pictures in the content folder and draw a whole document to a fixed size without
 * splitting it.
 */
#include "engine/render/SvgPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Korvane::Engine;

namespace {

// 100 x 80 document pixels over a 200 x 160 viewBox (user units are half a pixel), with the parts
// under a translated layer and one part in a group of its own with a scale: every transform on the
// way must be applied. The Parts group says display:inline, as editors write it.
constexpr const char* picture = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80" viewBox="0 0 200 160">
  <!-- outline below and above the parts -->
  <rect id="frame" x="2" y="2" width="196" height="156" fill="none" stroke="#102030" stroke-width="4"/>
  <g id="Layer" transform="translate(20,10)">
    <g id="Parts" style="display:inline">
      <rect id="left" x="0" y="20" width="40" height="60" fill="#ffffff"/>
      <circle id="sun" cx="120" cy="40" r="20" fill="#ffffff"/>
      <g id="house" transform="translate(60,80) scale(0.5)">
        <rect x="0" y="0" width="80" height="80" fill="#ffffff"/>
      </g>
    </g>
  </g>
  <path d="M100,0 L100,160" stroke="#000000" stroke-width="2"/>
</svg>
)svg";

// Returns the first part with the id, or null. The pointer leads into pic.parts, so it is valid
// only while that picture lives and its list is unchanged.
const SvgPart* Find(const SvgPicture& pic, const std::string& id) {
    for (const SvgPart& p : pic.parts)
        if (p.id == id) return &p;
    return nullptr;
}

std::string WriteTemp(const std::string& name, const std::string& text) {
    // The process id in the name keeps parallel test runs from overwriting each other's file.
    auto path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".svg");
    std::ofstream(path) << text;
    return path.string();
}

} // namespace

TEST(SvgPicture, PartsArePlacedThroughEveryTransformAtTheRasterScale) {
    SvgPicture pic = SvgPicture::FromMemory(picture, 2.0f);
    ASSERT_TRUE(pic.ok) << pic.error;
    // A picture whose parts all have ids of their own gives no warnings.
    EXPECT_TRUE(pic.warnings.empty());
    EXPECT_EQ(pic.width, 200);
    EXPECT_EQ(pic.height, 160);
    EXPECT_EQ(pic.scale, 2.0f);
    // Asserted because the lines below index the list. The nested group house is one part; the
    // rect inside it is not a part by itself.
    ASSERT_EQ(pic.parts.size(), 3u);
    EXPECT_EQ(pic.parts[0].id, "left"); // document order
    EXPECT_EQ(pic.parts[1].id, "sun");
    EXPECT_EQ(pic.parts[2].id, "house");

    // Pixel-aligned rectangles land exactly: user units (20..60, 30..90) are document pixels
    // (10..30, 15..45), raster pixels (20..60, 30..90).
    EXPECT_EQ(Find(pic, "left")->placement, (RectInt{20, 30, 40, 60}));
    // The translations add up to (80, 90) in user units, the inner scale makes 80 units 40, and at
    // raster scale 2 a user unit is one pixel.
    EXPECT_EQ(Find(pic, "house")->placement, (RectInt{80, 90, 40, 40}));
    // The circle (centre 140,50, radius 20 in raster pixels) has soft edges: allow a pixel.
    RectInt sun = Find(pic, "sun")->placement;
    EXPECT_NEAR(sun.x, 120, 1);
    EXPECT_NEAR(sun.y, 30, 1);
    EXPECT_NEAR(sun.xMax(), 160, 1);
    EXPECT_NEAR(sun.yMax(), 70, 1);

    for (const SvgPart& p : pic.parts) {
        SCOPED_TRACE(p.id);
        // The image holds only the part's own box, and the placement says where its top-left pixel
        // belongs in the full raster.
        EXPECT_EQ(p.image.Width(), p.placement.width);
        EXPECT_EQ(p.image.Height(), p.placement.height);
        EXPECT_EQ(p.image.AlphaBounds(), (RectInt{0, 0, p.image.Width(), p.image.Height()})); // trimmed
        for (const Color32& c : p.image.Pixels()) {
            // White must survive in clear and half-covered pixels as well, so that only alpha
            // carries the shape.
            ASSERT_EQ(c.r, 255);
            ASSERT_EQ(c.g, 255);
            ASSERT_EQ(c.b, 255);
        }
    }
    // Inside the circle opaque; its bounding-box corner transparent yet white-valued.
    const Image& sunImage = Find(pic, "sun")->image;
    EXPECT_EQ(sunImage.GetPixel(sunImage.Width() / 2, sunImage.Height() / 2), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(sunImage.GetPixel(0, 0), (Color32{255, 255, 255, 0}));
}

TEST(SvgPicture, OutlineHoldsEverythingButTheParts) {
    SvgPicture pic = SvgPicture::FromMemory(picture, 2.0f);
    ASSERT_TRUE(pic.ok) << pic.error;
    // The outline is as large as the whole raster, unlike the trimmed parts, so its pixels need no
    // offset.
    ASSERT_EQ(pic.outline.Width(), 200);
    ASSERT_EQ(pic.outline.Height(), 160);
    // Inside parts, away from any outline stroke: nothing.
    EXPECT_EQ(pic.outline.GetPixel(40, 60).a, 0);
    // One point for each part: inside left, at the centre of sun and inside house.
    EXPECT_EQ(pic.outline.GetPixel(140, 50).a, 0);
    EXPECT_EQ(pic.outline.GetPixel(90, 110).a, 0);
    // The frame (raster 0..4 at the edges) and the vertical line at x = 100 keep their colours.
    EXPECT_EQ(pic.outline.GetPixel(1, 80), (Color32{0x10, 0x20, 0x30, 255}));
    // The line covers x = 99 to 101, which is exactly the columns 99 and 100, so both have its
    // full colour.
    EXPECT_EQ(pic.outline.GetPixel(99, 100), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(pic.outline.GetPixel(100, 20), (Color32{0, 0, 0, 255}));
}

TEST(SvgPicture, ScaleOneUsesTheDocumentsOwnPixels) {
    SvgPicture pic = SvgPicture::FromMemory(picture, 1.0f);
    ASSERT_TRUE(pic.ok) << pic.error;
    EXPECT_EQ(pic.width, 100);
    EXPECT_EQ(pic.height, 80);
    // A user unit is now half a pixel, so the boxes are half of those at scale 2: (80, 90, 40, 40)
    // becomes (40, 45, 20, 20).
    EXPECT_EQ(Find(pic, "house")->placement, (RectInt{40, 45, 20, 20}));
    EXPECT_EQ(Find(pic, "left")->placement, (RectInt{10, 15, 20, 30}));
}

TEST(SvgPicture, PartsThatCannotBeRenderedAloneAreSkippedWithAWarning) {
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
      <rect id="shared" x="0" y="0" width="2" height="2" fill="#000"/>
      <g id="Parts">
        <rect id="a" x="0" y="0" width="10" height="10" fill="#fff"/>
        <rect id="a" x="20" y="0" width="10" height="10" fill="#fff"/>
        <rect x="30" y="0" width="5" height="5" fill="#fff"/>
        <rect id="shared" x="10" y="10" width="5" height="5" fill="#fff"/>
        <rect id="b" x="12" y="0" width="6" height="6" fill="#fff"/>
      </g></svg>)svg";
    SvgPicture pic = SvgPicture::FromMemory(svg, 1.0f);
    ASSERT_TRUE(pic.ok) << pic.error;
    // Of five children two remain. A part is rendered by its id, which must lead to that very
    // element: the second "a" and the inner "shared" have earlier namesakes, and one rect has no
    // id.
    ASSERT_EQ(pic.parts.size(), 2u);
    EXPECT_EQ(pic.parts[0].id, "a");
    EXPECT_EQ(pic.parts[0].placement, (RectInt{0, 0, 10, 10})); // the first "a", not the second
    EXPECT_EQ(pic.parts[1].id, "b");
    // The warnings come in document order, one for each skipped part, and the picture as a whole
    // is still ok.
    ASSERT_EQ(pic.warnings.size(), 3u);
    EXPECT_NE(pic.warnings[0].find("\"a\""), std::string::npos);
    EXPECT_NE(pic.warnings[1].find("no id"), std::string::npos);
    EXPECT_NE(pic.warnings[2].find("\"shared\""), std::string::npos);
    // Skipped parts still belong to the Parts group, so they stay out of the outline.
    EXPECT_EQ(pic.outline.GetPixel(25, 5).a, 0);
    // Pixel (25, 5) lies in the skipped second "a". Pixel (1, 1) belongs to the "shared" rect
    // outside the group, which must stay although a part has the same id.
    EXPECT_EQ(pic.outline.GetPixel(1, 1).a, 255);
}

TEST(SvgPicture, BadInputIsReportedNotFatal) {
    struct Case {
        const char* name;
        std::string svg;
        float scale;
        const char* errorPart;
    };
    // The group's id is case-sensitive, so "parts" counts as missing. A NaN scale fails every
    // ordered comparison and needs its own check, and a scale of 1000 would give a raster of
    // 100000 x 80000 pixels.
    const Case cases[] = {
        {"broken XML", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><g id="Parts"></svg>)svg", 1, "broken SVG"},
        {"not SVG at all", "hello", 1, "broken SVG"},
        {"empty", "", 1, "broken SVG"},
        {"no Parts group", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><g id="parts"/></svg>)svg", 1, "Parts"},
        {"no size", R"svg(<svg xmlns="http://www.w3.org/2000/svg"><g id="Parts"/></svg>)svg", 1, "size"},
        {"zero scale", picture, 0, "scale"},
        {"NaN scale", picture, std::nanf(""), "scale"},
        {"huge raster", picture, 1000, "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvgPicture pic = SvgPicture::FromMemory(c.svg, c.scale);
        // A failed picture carries no half-finished result: both the parts and the outline stay
        // empty.
        EXPECT_FALSE(pic.ok);
        EXPECT_NE(pic.error.find(c.errorPart), std::string::npos) << pic.error;
        EXPECT_TRUE(pic.parts.empty());
        EXPECT_TRUE(pic.outline.Empty());
    }
}

TEST(SvgPicture, LoadsFromFilesAndNamesTheMissingOne) {
    std::string path = WriteTemp("svg_picture_test", picture);
    SvgPicture pic = SvgPicture::Load(path, 1.0f);
    // Removed before the assertion, so the file goes away even when loading failed. The picture no
    // longer needs it.
    std::filesystem::remove(path);
    ASSERT_TRUE(pic.ok) << pic.error;
    EXPECT_EQ(pic.parts.size(), 3u);

    // The same path, now without a file, gives the missing case.
    SvgPicture missing = SvgPicture::Load(path, 1.0f);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find(path), std::string::npos);
}

TEST(SvgPicture, ShippedPicturesLoadCleanly) {
    const std::filesystem::path dir = std::filesystem::path(CRELLUNE_SOURCE_DIR) / "content/assets/pictures";
    // Only a missing folder skips the test; a folder without any SVG fails at the count below.
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no pictures in " << dir;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".svg") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        SvgPicture pic = SvgPicture::Load(entry.path().string(), 1.0f);
        ASSERT_TRUE(pic.ok) << pic.error;
        // The streamed text is evaluated only on failure, so front() is never called on an empty
        // list.
        EXPECT_TRUE(pic.warnings.empty()) << pic.warnings.front();
        EXPECT_FALSE(pic.parts.empty());
        for (const SvgPart& p : pic.parts) {
            EXPECT_FALSE(p.image.Empty()) << p.id;
            // A placement must lie wholly inside the raster; the upper bounds may equal the size,
            // because xMax and yMax are one past the last pixel.
            EXPECT_GE(p.placement.x, 0);
            EXPECT_GE(p.placement.y, 0);
            EXPECT_LE(p.placement.xMax(), pic.width);
            EXPECT_LE(p.placement.yMax(), pic.height);
        }
    }
    EXPECT_GT(count, 0);
}

TEST(SvgPicture, RasteriseFitsTheWholeDocument) {
    std::string error;
    // The factor is 0.5 on both axes, so document pixel (20, 40) in left lands on (10, 20).
    Image icon = RasteriseSvgFromMemory(picture, 50, 40, &error);
    ASSERT_EQ(icon.Width(), 50) << error;
    ASSERT_EQ(icon.Height(), 40);
    EXPECT_EQ(icon.GetPixel(10, 20).a, 255); // the "left" part is part of the whole document
    EXPECT_EQ(icon.GetPixel(0, 20).a, 255);  // frame

    // Aspect kept: a 100 x 80 document in a square is centred with empty bands above and below.
    Image square = RasteriseSvgFromMemory(picture, 100, 100);
    ASSERT_EQ(square.Height(), 100);
    // The picture keeps its 80 rows and starts at row 10: row 5 is empty, and row 11 meets the top
    // edge of the frame.
    EXPECT_EQ(square.GetPixel(50, 5).a, 0);
    EXPECT_EQ(square.GetPixel(50, 11).a, 255);

    EXPECT_TRUE(RasteriseSvgFromMemory("<svg", 10, 10, &error).Empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(RasteriseSvgFromMemory(picture, 0, 10).Empty());
    // Emptied so that the path found below can only come from the file call.
    error.clear();
    EXPECT_TRUE(RasteriseSvg("/nonexistent/icon.svg", 10, 10, &error).Empty());
    EXPECT_NE(error.find("/nonexistent/icon.svg"), std::string::npos);
}
