#include "engine/render/LineOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Rasterizer.h"

using namespace Korvane::Engine;

namespace {

// One world unit = one pixel, so outline and triangles land on the same grid.
constexpr int W = 120, H = 80;

Bitmap Black() {
    Bitmap b;
    b.Resize(W, H);
    Raster::Fill(b, {0, 0, W, H}, 0xFF000000u);
    return b;
}

Bitmap ByTriangles(const std::vector<Vector3>& pts, const LineStyle& style) {
    LineMesh mesh = LineTessellator::Tessellate(pts, Gradient::Solid(Color::white()), style);
    std::vector<RasterVertex> verts;
    for (const LineVertex& v : mesh.vertices) {
        RasterVertex r;
        r.x = v.position.x, r.y = v.position.y;
        r.color = ToColor32(v.color);
        verts.push_back(r);
    }
    Bitmap b = Black();
    Raster::DrawTriangles(b, {0, 0, W, H}, verts.data(), mesh.indices.data(), int(mesh.indices.size()),
                          nullptr);
    return b;
}

Bitmap ByOutline(const std::vector<Vector3>& pts, const LineStyle& style) {
    LineOutline o;
    BuildLineOutline(pts, style, o);
    std::vector<PointFx> loop;
    for (Vector2 p : o.startCap)
        loop.push_back(Raster::ToFixed(p.x, p.y));
    for (Vector2 p : o.left)
        loop.push_back(Raster::ToFixed(p.x, p.y));
    for (Vector2 p : o.endCap)
        loop.push_back(Raster::ToFixed(p.x, p.y));
    for (size_t i = o.right.size(); i-- > 0;)
        loop.push_back(Raster::ToFixed(o.right[i].x, o.right[i].y));
    Bitmap b = Black();
    Raster::FillPolygon(b, {0, 0, W, H}, loop.data(), int(loop.size()),
                        Raster::PolygonBox(loop.data(), int(loop.size())), 0xFFFFFFFFu);
    return b;
}

LineStyle Style(float width, int caps, int corners, float endWidth = -1) {
    LineStyle s;
    s.startWidth = width;
    s.endWidth = endWidth < 0 ? width : endWidth;
    s.numCapVertices = caps;
    s.numCornerVertices = corners;
    s.pixelsPerUnit = 1;
    return s;
}

std::vector<Vector3> Curl(Vector2 c, float radius, float turns, int n) {
    std::vector<Vector3> pts;
    for (int i = 0; i < n; ++i) {
        float a = turns * 6.2832f * float(i) / float(n - 1);
        pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a), 0});
    }
    return pts;
}

} // namespace

// The outline covers the shape the tessellator's triangles show: the same pixels, with only the
// anti-aliased rim differing (area coverage against feather ramps). A missing corner wedge, a cap
// on the wrong side or a hole from a tight turn shows up as whole pixels that disagree.
TEST(LineOutline, CoversTheShapeOfTheTessellatedLine) {
    struct Case {
        std::string name;
        std::vector<Vector3> pts;
        LineStyle style;
        double tolerance = 0.04; // of the total coverage
    };
    const std::vector<Vector3> zigzag = {{10, 60, 0}, {35, 20, 0}, {60, 62, 0}, {85, 18, 0}, {110, 58, 0}};
    const std::vector<Case> cases = {
        {"round caps, round corners", zigzag, Style(9, 4, 3)},
        {"square ends, mitres", zigzag, Style(7, 0, 0)},
        {"reversal bevels", {{20, 40, 0}, {100, 42, 0}, {30, 46, 0}}, Style(8, 0, 0)},
        {"tapering", zigzag, Style(14, 3, 2, 2)},
        // The feathers' tent underweights a line thinner than a pixel (0.48 of a pixel of ink per
        // unit of length for a 0.6 wide one); area coverage gives the full 0.6.
        {"thinner than a pixel", zigzag, Style(0.6f, 0, 0), 0.3},
        {"a dot", {{60, 40, 0}}, Style(20, 6, 0)},
        {"curl tighter than its width", Curl({60, 40}, 6, 1.5f, 40), Style(30, 4, 2)},
        {"short segment in a sharp turn",
         {{10, 30, 0}, {70, 30, 0}, {71, 33, 0}, {20, 60, 0}},
         Style(20, 0, 0)},
        {"dense points", Curl({60, 40}, 30, 0.8f, 300), Style(10, 4, 2)},
    };
    for (const Case& c : cases) {
        Bitmap tri = ByTriangles(c.pts, c.style), out = ByOutline(c.pts, c.style);
        int64_t sumTri = 0, sumOut = 0;
        int far = 0;
        for (size_t i = 0; i < tri.pixels.size(); ++i) {
            int a = int((tri.pixels[i] >> 16) & 255), b = int((out.pixels[i] >> 16) & 255);
            sumTri += a, sumOut += b;
            if (std::abs(a - b) > 128) ++far;
        }
        EXPECT_GT(sumOut, 0) << c.name;
        EXPECT_NEAR(double(sumOut), double(sumTri), c.tolerance * double(sumTri) + 255) << c.name;
        EXPECT_LE(far, 2) << c.name;
    }
}

// Render pieces cut the outline at the marks: every kept point has one, in order, ending at the
// sides' sizes; lines that show nothing give no outline.
TEST(LineOutline, MarksWalkBothSidesAndInvisibleLinesAreEmpty) {
    LineOutline o;
    std::vector<Vector3> pts = {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 5, 0}, {NAN, 1, 0}, {30, 0, 0}};
    BuildLineOutline(pts, Style(4, 2, 2), o);
    ASSERT_EQ(o.leftMarks.size(), 5u); // four kept points, plus one past the end
    ASSERT_EQ(o.rightMarks.size(), 5u);
    for (size_t i = 1; i < o.leftMarks.size(); ++i) {
        EXPECT_GT(o.leftMarks[i], o.leftMarks[i - 1]);
        EXPECT_GT(o.rightMarks[i], o.rightMarks[i - 1]);
    }
    EXPECT_EQ(size_t(o.leftMarks.back()), o.left.size());
    EXPECT_EQ(size_t(o.rightMarks.back()), o.right.size());

    BuildLineOutline(pts, Style(0, 2, 2), o);
    EXPECT_TRUE(o.Empty());
    BuildLineOutline(std::vector<Vector3>{{1, 1, 0}}, Style(4, 0, 0), o); // one point, square ends
    EXPECT_TRUE(o.Empty());
    BuildLineOutline(std::vector<Vector3>{}, Style(4, 2, 2), o);
    EXPECT_TRUE(o.Empty());
}
