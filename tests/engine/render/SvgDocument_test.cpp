/*
 * Checks loading an SVG, cutting single elements out of it, drawing it with elements left out, and
 * refusing input that is broken or too costly. Most tests parse a string in memory and compare
 * pixels or boxes with values worked out by hand from the shared picture. Failures come back as a
 * null document or an empty image plus an error text, so the tests look for telling parts of that
 * text. The file tests write to the temporary directory and remove what they made.
 */
#include "engine/render/SvgDocument.h"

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

// The expectation here reports the parser's error but cannot end the calling test, so callers
// assert the pointer again before using it.
std::shared_ptr<SvgDocument> Open(std::string_view svg) {
    std::string error;
    auto doc = SvgDocument::FromMemory(svg, &error);
    EXPECT_TRUE(doc) << error;
    return doc;
}

// Transparent but white, passed as the colour for pixels that the element leaves clear.
constexpr Color32 kWhiteClear{255, 255, 255, 0};

// The process id keeps test processes running side by side from sharing a file; within one process
// the same name gives the same path.
std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".svg"))
        .string();
}

std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = TempPath(name);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(SvgDocument, ElementsAreCutToTheirPixelsThroughEveryTransformAtTheScale) {
    auto doc = Open(picture);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Width(), 100);
    EXPECT_EQ(doc->Height(), 80);
    // The raster size is the document size times the scale. With this viewBox a scale of 2 makes
    // one user unit exactly one raster pixel, which is why the numbers below can be read straight
    // from the SVG.
    EXPECT_EQ(doc->RasterSize(2.0), (RectInt{0, 0, 200, 160}));

    // Pixel-aligned rectangles land exactly: user units (20..60, 30..90) are document pixels
    // (10..30, 15..45), raster pixels (20..60, 30..90).
    SvgElementRaster left = doc->RenderElement("left", 2.0, kWhiteClear);
    SvgElementRaster house = doc->RenderElement("house", 2.0, kWhiteClear);
    SvgElementRaster sun = doc->RenderElement("sun", 2.0, kWhiteClear);
    EXPECT_EQ(left.placement, (RectInt{20, 30, 40, 60}));
    // The two translations add up to (20 + 60, 10 + 80) = (80, 90), and the inner scale halves the
    // 80-unit square to 40.
    EXPECT_EQ(house.placement, (RectInt{80, 90, 40, 40}));
    // At scale 1 a user unit is half a pixel, so each number of the box is halved.
    EXPECT_EQ(doc->RenderElement("house", 1.0, kWhiteClear).placement, (RectInt{40, 45, 20, 20}));
    // The circle (centre 140,50, radius 20 in raster pixels) has soft edges: allow a pixel.
    EXPECT_NEAR(sun.placement.x, 120, 1);
    EXPECT_NEAR(sun.placement.y, 30, 1);
    EXPECT_NEAR(sun.placement.xMax(), 160, 1);
    EXPECT_NEAR(sun.placement.yMax(), 70, 1);
    // Bounds come in document pixels, without rasterising.
    Rect bounds = doc->ElementBounds("left");
    EXPECT_NEAR(bounds.x, 10, 1e-3);
    EXPECT_NEAR(bounds.width, 20, 1e-3);

    // The image covers just the placement box, and alpha touches all four sides of it, so no empty
    // margin is left around the element.
    for (const SvgElementRaster* p : {&left, &house, &sun}) {
        EXPECT_EQ(p->image.Width(), p->placement.width);
        EXPECT_EQ(p->image.Height(), p->placement.height);
        EXPECT_EQ(p->image.AlphaBounds(), (RectInt{0, 0, p->image.Width(), p->image.Height()})); // trimmed
        for (const Color32& c : p->image.Pixels()) {
            // Soft edges may show in alpha only; a colour mixed with black there would fail.
            // Asserting stops at the first bad pixel instead of reporting thousands.
            ASSERT_EQ(c.r, 255);
            ASSERT_EQ(c.g, 255);
            ASSERT_EQ(c.b, 255);
        }
    }
    // Inside the circle opaque; its bounding-box corner transparent yet white-valued.
    EXPECT_EQ(sun.image.GetPixel(sun.image.Width() / 2, sun.image.Height() / 2),
              (Color32{255, 255, 255, 255}));
    EXPECT_EQ(sun.image.GetPixel(0, 0), kWhiteClear);
    // Unknown ids draw nothing.
    EXPECT_TRUE(doc->RenderElement("nobody", 2.0, kWhiteClear).image.Empty());
    // An unknown id is not an error for bounds either: the rect has no width.
    EXPECT_EQ(doc->ElementBounds("nobody").width, 0);
}

TEST(SvgDocument, TheDocumentLeavesOutHiddenElements) {
    auto doc = Open(picture);
    ASSERT_TRUE(doc);
    // The list names ids to hide, and hiding a group hides everything inside it.
    Image outline = doc->RenderDocument(2.0, {"Parts"});
    ASSERT_EQ(outline.Width(), 200);
    ASSERT_EQ(outline.Height(), 160);
    // Inside parts, away from any outline stroke: nothing.
    EXPECT_EQ(outline.GetPixel(40, 60).a, 0);
    // The three points lie in left, at the centre of sun and in house, so each part is tested for
    // itself.
    EXPECT_EQ(outline.GetPixel(140, 50).a, 0);
    EXPECT_EQ(outline.GetPixel(90, 110).a, 0);
    // The frame (raster 0..4 at the edges) and the vertical line at x = 100 keep their colours.
    EXPECT_EQ(outline.GetPixel(1, 80), (Color32{0x10, 0x20, 0x30, 255}));
    // The stroke is 2 units wide around x = 100 and so fills the columns 99 and 100 completely,
    // with no soft edge to allow for.
    EXPECT_EQ(outline.GetPixel(99, 100), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(outline.GetPixel(100, 20), (Color32{0, 0, 0, 255}));
    // The same document whole, later: hiding worked on a copy.
    Image whole = doc->RenderDocument(2.0);
    // The pixel that was empty with Parts hidden is opaque again.
    EXPECT_EQ(whole.GetPixel(40, 60).a, 255);
    EXPECT_FALSE(doc->RenderElement("left", 2.0, kWhiteClear).image.Empty());
}

TEST(SvgDocument, ChildrenOfAnElementInDocumentOrder) {
    const char* svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
      <rect id="shared" x="0" y="0" width="2" height="2" fill="#000"/>
      <g id="Parts">
        <rect id="a" x="0" y="0" width="10" height="10" fill="#fff"/>
        <g id="a"><rect id="inner"/></g>
        <rect x="30" y="0" width="5" height="5" fill="#fff"/>
        <rect id="shared" x="10" y="10" width="5" height="5" fill="#fff"/>
      </g></svg>)svg";
    auto doc = Open(svg);
    ASSERT_TRUE(doc);
    std::vector<SvgChild> children;
    ASSERT_TRUE(doc->ChildrenOf("Parts", children));
    // Only direct children count: the rect "inner" inside the second "a" is not listed.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0].id, "a");
    EXPECT_FALSE(children[0].idUsedBefore);
    EXPECT_EQ(children[1].tag, "g");
    // An id counts as used even when the earlier element has another tag.
    EXPECT_TRUE(children[1].idUsedBefore);
    // A child without an id is still listed, with an empty string.
    EXPECT_EQ(children[2].id, "");
    // The earlier "shared" stands outside the group, so the search for earlier uses covers the
    // whole document before the child.
    EXPECT_TRUE(children[3].idUsedBefore);
    // Ids are case-sensitive: "parts" does not find "Parts", and the call returns false.
    EXPECT_FALSE(doc->ChildrenOf("parts", children));
}

TEST(SvgDocument, BadInputIsReportedNotFatal) {
    struct Case {
        const char* name;
        std::string svg;
        const char* errorPart;
    };
    // The two pieces fit around extra attributes: svg leaves the root tag open, and parts begins
    // with the ">" that closes it.
    const std::string parts = R"(><g id="Parts"/></svg>)";
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg")";
    const Case cases[] = {
        {"broken XML", svg + R"( width="10" height="10"><g id="Parts"></svg>)", "broken SVG"},
        {"not SVG at all", "hello", "broken SVG"},
        {"empty", "", "broken SVG"},
        {"no size", svg + parts, "neither an absolute size nor a viewBox"},
        {"zero width", svg + R"( width="0" height="10")" + parts, "width \"0\" is zero"},
        {"negative height", svg + R"( width="10" height="-4")" + parts, "height \"-4\" is negative"},
        {"negative viewBox", svg + R"( width="-10" height="10" viewBox="0 0 -10 10")" + parts,
         "viewBox \"0 0 -10 10\" has a zero or negative size"},
        {"relative size", svg + R"( width="50%" height="10")" + parts, "relative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A refused document is a null pointer, with the reason in the error string.
        EXPECT_FALSE(SvgDocument::FromMemory(c.svg, &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    // A negative width beside a good viewBox still has a size: the viewBox's.
    auto doc = Open(svg + R"( width="-10" height="10" viewBox="0 0 30 20")" + parts);
    ASSERT_TRUE(doc);
    // Only the viewBox can give 30 here, as the width attribute says -10.
    EXPECT_EQ(doc->Width(), 30);

    // Scales that give no raster.
    auto good = Open(picture);
    ASSERT_TRUE(good);
    // NaN needs its own case because every ordered comparison with it is false, so a plain test
    // for scale <= 0 would let it through. A scale of 1000 would ask for 100000 x 80000 pixels.
    for (double scale : {0.0, -1.0, double(std::nanf("")), 1000.0}) {
        std::string error;
        EXPECT_TRUE(good->RenderDocument(scale, {}, &error).Empty()) << scale;
        EXPECT_FALSE(error.empty()) << scale;
        // The element path refuses the same scales, and works without an error string.
        EXPECT_TRUE(good->RenderElement("left", scale, kWhiteClear).image.Empty()) << scale;
    }
}

// Documents that ask librsvg for seconds to minutes of work are refused before anything is
// drawn, saying which limit they are over; the same document one step inside the limit loads.
TEST(SvgDocument, CostlyDocumentsAreRefusedNamingTheLimit) {
    auto times = [](int n, const std::string& text) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += text;
        return out;
    };
    // The xlink namespace is declared on the root because the copies below refer to their group
    // with xlink:href.
    auto doc = [](const std::string& body) {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="80">)" +
               body + "</svg>";
    };
    auto blurs = [&](int n) {
        // The delimiter x is needed: the text contains )" after url(#f, which would end a plain
        // raw string. One rect uses the filter, so only the length of the chain grows with n.
        return doc(R"x(<filter id="f">)x" + times(n, R"x(<feGaussianBlur stdDeviation="50"/>)x") +
                   R"x(</filter><rect width="100" height="80" filter="url(#f)"/>)x");
    };
    auto filtered = [&](int n) {
        // The filter is named in a style attribute with blanks around the colon, so the count must
        // read style text and not just the filter attribute.
        return doc(R"x(<filter id="f"><feGaussianBlur stdDeviation="5"/></filter>)x" +
                   times(n, R"x(<rect width="100" height="80" style="fill:red; filter : url(#f)"/>)x"));
    };
    auto translucent = [&](int n) {
        // Opacity on a group makes it a layer of its own; the rect inside adds none.
        return doc(times(n, R"(<g opacity="0.5"><rect width="9" height="9"/></g>)"));
    };
    auto nested = [&](int n) {
        // The root and the innermost rect are levels too, hence n - 2 groups: nested(17) has 15
        // groups.
        return doc(times(n - 2, "<g>") + "<rect width=\"9\" height=\"9\"/>" + times(n - 2, "</g>"));
    };
    // Each copy of "g" draws the group's elements again: 4 copies of 500 draw over 2000.
    auto copies = [&](int elementsInGroup, int uses) {
        // The group itself counts as one of its elements, so it holds one rect fewer than the
        // number given.
        return doc(R"(<defs><g id="g">)" + times(elementsInGroup - 1, R"(<rect width="1" height="1"/>)") +
                   "</g></defs>" + times(uses, R"(<use xlink:href="#g"/>)"));
    };
    // The M point is the first, and n - 1 lines follow. The number 2e1 has an exponent, whose
    // letter must not be taken for a path command.
    auto points = [&](int n) { return doc(R"(<path d="M0,0)" + times(n - 1, " L1.5,2e1") + R"("/>)"); };
    // Each row pairs a document over a limit with one that still loads; an empty within means
    // there is no such partner. A filter in a stylesheet is counted against every element: the
    // root, style, filter and feFlood plus 4 rects make 8. The group that copies itself would
    // expand without end, so it falls under the limit on drawn elements.
    const struct {
        const char* name;
        std::string over, within;
        const char* limit;
    } cases[] = {
        {"a chain of filters", blurs(5), blurs(4), "filter primitives 5, at most 4"},
        {"many filtered elements", filtered(5), filtered(4), "through a filter or a mask 5, at most 4"},
        {"a stylesheet filters everything",
         doc(R"x(<style>rect { filter: url(#f) }</style><filter id="f"><feFlood/></filter>)x" +
             times(4, R"(<rect width="9" height="9"/>)")),
         "", "through a filter or a mask 8, at most 4"},
        {"many translucent groups", translucent(65), translucent(64),
         "layer of their own (opacity, clip path, filter, mask) 65"},
        {"groups nested deep", nested(17), nested(16), "elements nested 17, at most 16"},
        {"many copies", copies(2, 65), copies(2, 64), "<use> elements 65, at most 64"},
        {"copies drawing too much", copies(500, 4), copies(400, 3),
         "elements drawn with the copies <use> makes"},
        {"a copy of its own ancestor", doc(R"(<g id="loop"><use xlink:href="#loop"/></g>)"), "",
         "elements drawn with the copies"},
        {"long paths", points(3001), points(3000), "path points 3001, at most 3000"},
        {"a huge file", doc(R"(<path d="M0,0"/>)" + std::string(SvgLimits::kMaxBytes, ' ')), "", "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SvgDocument::FromMemory(c.over, &error));
        EXPECT_NE(error.find(c.limit), std::string::npos) << error;
        // Clearing the text keeps the next search from passing on the message of the previous
        // call.
        error.clear();
        // Drawing straight from memory has to meet the same limits as loading a document.
        EXPECT_TRUE(RasteriseSvgFromMemory(c.over, 10, 10, &error).Empty());
        EXPECT_NE(error.find(c.limit), std::string::npos) << error;
        if (c.within.empty()) continue;
        error.clear();
        EXPECT_TRUE(SvgDocument::FromMemory(c.within, &error)) << error;
    }
}

TEST(SvgDocument, EveryShippedSvgIsWithinTheLimits) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(CRELLUNE_SOURCE_DIR) / "content/assets")) {
        if (entry.path().extension() != ".svg") continue;
        ++files;
        std::string svg, error;
        ASSERT_TRUE(ReadFileBytes(entry.path().string(), svg, &error)) << error;
        // An empty string means within the limits; otherwise the text shows up in the failure.
        EXPECT_EQ(SvgOverLimits(svg), "") << entry.path();
    }
    // Without a minimum the test would pass on an empty or misplaced folder.
    EXPECT_GT(files, 10);
}

TEST(SvgDocument, FilesThatCannotBeReadAreNamedAndNeverThrow) {
    std::string path = WriteTemp("svg_document_test", picture);
    std::string error;
    ASSERT_TRUE(SvgDocument::Load(path, &error)) << error;
    // The file that just loaded is removed, so its path serves below as the missing one.
    std::filesystem::remove(path);

    const std::string folder = TempPath("svg_document_folder");
    // The folder's name ends in .svg like a picture's, so only its kind can give it away.
    std::filesystem::create_directories(folder);
    const struct {
        // /dev/null exists and can be opened, so checking for existence alone would not refuse it.
        // The error must give both the path and the kind of problem.
        std::string path;
        const char* problem;
    } cases[] = {{path, "no such file"}, {folder, "is a directory"}, {"/dev/null", "not a regular file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        error.clear();
        EXPECT_FALSE(SvgDocument::Load(c.path, &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        error.clear();
        EXPECT_TRUE(RasteriseSvg(c.path, 10, 10, &error).Empty());
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    std::filesystem::remove(folder);
}

TEST(SvgDocument, RasteriseFitsTheWholeDocument) {
    std::string error;
    // 100 x 80 fits 50 x 40 at a factor of 0.5, so left covers the columns 5 to 14 and the frame's
    // 2-pixel edge becomes column 0.
    Image icon = RasteriseSvgFromMemory(picture, 50, 40, &error);
    ASSERT_EQ(icon.Width(), 50) << error;
    ASSERT_EQ(icon.Height(), 40);
    EXPECT_EQ(icon.GetPixel(10, 20).a, 255); // the "left" part is part of the whole document
    EXPECT_EQ(icon.GetPixel(0, 20).a, 255);  // frame

    // Aspect kept: a 100 x 80 document in a square is centred with empty bands above and below.
    Image square = RasteriseSvgFromMemory(picture, 100, 100);
    ASSERT_EQ(square.Height(), 100);
    // The factor stays 1, limited by the width, and the 20 spare rows are split in two. Row 5 is
    // in the upper band; row 11 is document row 1, inside the frame's stroke.
    EXPECT_EQ(square.GetPixel(50, 5).a, 0);
    EXPECT_EQ(square.GetPixel(50, 11).a, 255);

    EXPECT_TRUE(RasteriseSvgFromMemory("<svg", 10, 10, &error).Empty());
    EXPECT_FALSE(error.empty());
    // A target without width gives an empty image, and the error string may be left out.
    EXPECT_TRUE(RasteriseSvgFromMemory(picture, 0, 10).Empty());
}
