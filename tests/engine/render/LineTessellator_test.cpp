/*
 * Checks the triangle mesh built for a polyline: its counts, joins, caps, texture coordinates,
 * colours, feathered edges and bounds. Small helpers build a style at a fixed scale, tessellate,
 * and test the result for validity or equality; the tests then compare vertices with positions
 * worked out from the line's geometry. Appending to shared buffers is covered as well. The last
 * test feeds a growing stroke to an incremental tessellation, which keeps state between updates,
 * and holds each result against a full one made from the same points.
 */
#include "engine/render/LineTessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Korvane::Engine;

namespace {

constexpr float ppu = 100.0f;        // one pixel = 0.01 world units
constexpr float pixel = 1.0f / ppu;

LineStyle Style(float width, int caps = 0, int corners = 0) {
    LineStyle s;
    s.startWidth = s.endWidth = width;
    s.numCapVertices = caps;
    s.numCornerVertices = corners;
    s.pixelsPerUnit = ppu;
    return s;
}

LineMesh Build(const std::vector<Vector3>& points, const LineStyle& style, const Gradient& g = Gradient()) {
    return LineTessellator::Tessellate(points, g, style);
}

// Projects p onto the segment and clamps to its ends. A segment of zero length would divide by
// zero, so t stays 0 and the distance is measured to a.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.SqrMagnitude();
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return (p - (a + ab * t)).Magnitude();
}

float DistanceToPolyline(Vector2 p, const std::vector<Vector3>& line) {
    // Starting from the first point makes a line of one point work, but the line must not be
    // empty.
    float best = (p - Vector2(line[0])).Magnitude();
    for (size_t i = 1; i < line.size(); ++i) best = std::min(best, DistanceToSegment(p, Vector2(line[i - 1]), Vector2(line[i])));
    return best;
}

// Everything a renderer relies on: finite numbers, indices in range, whole triangles, UVs in 0..1.
void ExpectWellFormed(const LineMesh& m) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on with its own checks.
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (int i : m.indices) {
        // The sign is tested before the cast below, which would turn a negative index into a huge
        // unsigned number.
        ASSERT_GE(i, 0);
        ASSERT_LT(size_t(i), m.vertices.size());
    }
    for (const LineVertex& v : m.vertices) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        ASSERT_TRUE(std::isfinite(v.color.r) && std::isfinite(v.color.a));
        ASSERT_GE(v.uv.x, 0.0f);
        ASSERT_LE(v.uv.x, 1.0f);
        ASSERT_GE(v.uv.y, 0.0f);
        ASSERT_LE(v.uv.y, 1.0f);
    }
}

void ExpectSameMesh(const LineMesh& a, const LineMesh& b) {
    // Sizes are compared first because the loop indexes b by a's length.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    ASSERT_EQ(a.indices, b.indices);
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << i;
        EXPECT_EQ(a.vertices[i].color, b.vertices[i].color) << i;
        EXPECT_EQ(a.vertices[i].uv, b.vertices[i].uv) << i;
    }
}

} // namespace

TEST(LineTessellator, VertexAndTriangleCountsFollowCapsAndCorners) {
    struct Case {
        std::vector<Vector3> points;
        int caps, corners;
        size_t vertices, triangles;
    };
    const std::vector<Vector3> straight = {{0, 0}, {2, 0}};
    const std::vector<Vector3> bent = {{0, 0}, {1, 0}, {1.5f, 0.5f}}; // 45 degrees: mitred when corners = 0
    // Neighbouring sections of four vertices are joined by three quads, or 6 triangles. The first
    // case has 4 sections, so 3 x 6 = 18 triangles. The last has 4 sections and a pivot (17
    // vertices), 2 x 3 for the corner and 5 for each cap: 33 in all.
    const Case cases[] = {
        // 2 sections of 4, square ends add a faded section each.
        {straight, 0, 0, 16, 18},
        // Round caps: centre + N core + N feather vertices per end.
        {straight, 1, 0, 4 * 1 + 10, 6 + 6 * 2},
        {straight, 5, 0, 4 * 5 + 10, 6 + 6 * 6},
        {bent, 0, 0, 20, 24},
        // A round corner splits into two sections, a pivot and 2 vertices per corner vertex.
        {bent, 0, 3, 25 + 2 * 3, 26 + 3 * 4},
        {bent, 2, 3, 17 + 2 * 3 + 2 * (1 + 2 * 2), 14 + 3 * 4 + 2 * 3 * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.size() << " points, caps " << c.caps << ", corners " << c.corners);
        LineMesh m = Build(c.points, Style(0.3f, c.caps, c.corners));
        ExpectWellFormed(m);
        EXPECT_EQ(m.vertices.size(), c.vertices);
        EXPECT_EQ(m.indices.size(), 3 * c.triangles);
    }
}

TEST(LineTessellator, NoPointsOrOnePositionWithoutCapsGiveNothing) {
    EXPECT_TRUE(Build({}, Style(0.3f, 4)).vertices.empty());
    LineMesh one = Build({{1, 1}}, Style(0.3f, 0));
    EXPECT_TRUE(one.vertices.empty());
    EXPECT_TRUE(one.indices.empty());
    EXPECT_EQ(one.bounds, Rect());
    EXPECT_TRUE(Build({{1, 1}, {1, 1}, {1, 1}}, Style(0.3f, 0)).vertices.empty());
    // Zero width gives nothing even though caps are requested.
    EXPECT_TRUE(Build({{0, 0}, {3, 0}}, Style(0.0f, 2)).vertices.empty());
}

TEST(LineTessellator, OnePositionWithCapsIsADiscOfTheStartWidth) {
    LineStyle style = Style(0.4f, 3);
    // The end width differs on purpose: a single position must take its radius from the start
    // width alone.
    style.endWidth = 1.0f;
    LineMesh dot = Build({{2, 1}, {2, 1}}, style);
    ExpectWellFormed(dot);
    EXPECT_EQ(dot.vertices.size(), 1u + 4u * 4u);
    // The feather straddles the nominal edge, half a pixel on either side, so the outer radius is
    // 0.2 + 0.005 = 0.205 and the box is 0.41 wide.
    const float outer = 0.2f + pixel / 2;
    for (const LineVertex& v : dot.vertices) EXPECT_LE((v.position - Vector2(2, 1)).Magnitude(), outer + 1e-5f);
    EXPECT_NEAR(dot.bounds.x, 2 - outer, 1e-5f);
    EXPECT_NEAR(dot.bounds.width, 2 * outer, 1e-5f);
    EXPECT_NEAR(dot.bounds.height, 2 * outer, 1e-5f);
}

TEST(LineTessellator, DuplicateAndNonFinitePointsAreSkipped) {
    const float nan = std::nanf("");
    std::vector<Vector3> clean = {{0, 0}, {1, 0}, {1, 1}, {2, 1.5f}};
    // Points count as duplicates when they differ only in z, as (1, 0, 5) does, or by a tiny step
    // such as 0.000001. The NaN point sits between two good ones, so dropping it must join its
    // neighbours directly.
    std::vector<Vector3> noisy = {{0, 0},   {0, 0},     {1, 0},   {1, 0, 5}, {1, 0}, {nan, 3},
                                  {1, 1},   {1, 1},     {1, 1.000001f}, {2, 1.5f}, {2, 1.5f}};
    // Both join styles are tried, since a zero-length segment has no direction from which to work
    // out a mitre or an arc.
    for (int corners : {0, 4}) {
        SCOPED_TRACE(corners);
        LineMesh a = Build(clean, Style(0.3f, 2, corners));
        LineMesh b = Build(noisy, Style(0.3f, 2, corners));
        ExpectWellFormed(b);
        ExpectSameMesh(a, b);
    }
}

TEST(LineTessellator, ReversalsAndSharpTurnsStayWithinTheirWidth) {
    const float width = 0.5f;
    // The furthest a plain edge may reach: 0.25 + 0.005 = 0.255. The mitre at the right angle lies
    // sqrt(2) x 0.255, about 0.361, from the corner, within the 0.51 allowed for that case.
    const float outer = width / 2 + pixel / 2;
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        float allowed; // furthest a vertex may lie from the polyline
    };
    const Case cases[] = {
        {"reversal", {{0, 0}, {1, 0}, {0, 0}}, outer},
        {"reversal on short steps", {{0, 0}, {0.01f, 0}, {0, 0}, {0.01f, 0}}, outer},
        // 170 degree zigzag: beyond the mitre limit, so bevelled.
        {"zigzag", {{0, 0}, {1, 0.05f}, {0, 0.1f}, {1, 0.15f}}, outer},
        // 90 degrees: mitred, the corner lies sqrt(2) half-widths out, inside the limit of 2.
        {"right angle", {{0, 0}, {1, 0}, {1, 1}}, 2 * outer},
    };
    for (const Case& c : cases) {
        for (int corners : {0, 5}) {
            SCOPED_TRACE(testing::Message() << c.name << ", corners " << corners);
            LineMesh m = Build(c.points, Style(width, 3, corners));
            ExpectWellFormed(m);
            ASSERT_FALSE(m.vertices.empty());
            for (const LineVertex& v : m.vertices) EXPECT_LE(DistanceToPolyline(v.position, c.points), c.allowed + 1e-4f);
        }
    }
    // The mitre really is used at a right angle (an outer corner vertex sits at the mitre point).
    LineMesh m = Build({{0, 0}, {1, 0}, {1, 1}}, Style(width, 0, 0));
    bool foundMitre = false;
    // The path turns left at (1, 0), so the outer corner is to the right of it, at (1.255,
    // -0.255). The distance bound above would also pass a bevel; this search is what shows that a
    // mitre was made.
    for (const LineVertex& v : m.vertices) foundMitre |= (v.position - Vector2(1 + outer, -outer)).Magnitude() < 1e-4f;
    EXPECT_TRUE(foundMitre);
}

TEST(LineTessellator, RoundCornerFillsTheOuterSideWithTheArc) {
    // Right turn at (1, 0): the outer side is the left (+y, then -x) and the arc lies on a circle.
    LineMesh m = Build({{0, 0}, {1, 0}, {1, -1}}, Style(0.5f, 0, 4));
    ExpectWellFormed(m);
    const float core = 0.25f - pixel / 2;
    int onArc = 0;
    for (const LineVertex& v : m.vertices) {
        Vector2 d = v.position - Vector2(1, 0);
        // Keeps only vertices strictly inside the outer quadrant. The arc's two end vertices lie
        // on the axes and drop out, and the alpha test removes the feather ring, which leaves one
        // core vertex for each of the 4 corner vertices.
        if (d.x > 1e-3f && d.y > 1e-3f && v.color.a > 0) {
            EXPECT_NEAR(d.Magnitude(), core, 1e-4f);
            ++onArc;
        }
    }
    EXPECT_EQ(onArc, 4);
}

TEST(LineTessellator, TileModeCutsTheStripSoEveryTriangleLiesInOneTile) {
    LineStyle style = Style(0.5f, 0);
    style.textureMode = LineTextureMode::Tile;
    LineMesh m = Build({{0, 0}, {1.2f, 0}, {3.3f, 0}}, style);
    ExpectWellFormed(m);
    // Tile edges at 0.5, 1.0, ..., 3.0: six cuts of two sections each, on a mitred straight line.
    EXPECT_EQ(m.vertices.size(), 20u + 6u * 8u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // Every vertex of a triangle agrees on which tile it maps: x = (tile + u) * 0.5.
        float tileOf[3];
        for (int k = 0; k < 3; ++k) {
            const LineVertex& v = m.vertices[size_t(m.indices[i + size_t(k)])];
            // Solving for the tile number: x = 1.2 with u = 0.4 gives 2.4 - 0.4 = 2. At the cut x
            // = 1.0 the result is 1 or 2 depending on which of the two sections the triangle uses,
            // so a triangle spanning tiles would show up as a mismatch.
            tileOf[k] = v.position.x / 0.5f - v.uv.x;
        }
        // Square-end feathers reach one pixel past the ends with the end's u.
        EXPECT_NEAR(tileOf[0], tileOf[1], 2 * pixel / 0.5f + 1e-4f) << "triangle " << i / 3;
        EXPECT_NEAR(tileOf[0], tileOf[2], 2 * pixel / 0.5f + 1e-4f) << "triangle " << i / 3;
        EXPECT_NEAR(tileOf[0], std::round(tileOf[0]), 2 * pixel / 0.5f + 1e-4f) << "triangle " << i / 3;
    }

    // Bends, round caps and corners, many tiles: u still within 0..1.
    style.numCapVertices = 4;
    style.numCornerVertices = 3;
    // An explicit tile length, unlike the 0.5 above, which matches the line's width. Tiles this
    // short put many cuts into each segment.
    style.tileLength = 0.07f;
    ExpectWellFormed(Build({{0, 0}, {1, 0.3f}, {0.2f, 1}, {1.4f, 1.4f}}, style));
}

TEST(LineTessellator, StretchRunsUAlongTheWholeLength) {
    LineMesh m = Build({{0, 0}, {3, 0}, {4, 0}}, Style(0.2f, 0));
    ExpectWellFormed(m);
    // u follows distance, not point index: the middle point at x = 3 gets 3 / 4 = 0.75. Clamping
    // covers the fade sections just beyond the ends, which keep the end's u.
    for (const LineVertex& v : m.vertices) EXPECT_NEAR(v.uv.x, Mathf::Clamp01(v.position.x / 4), 1e-3f);
}

TEST(LineTessellator, ColourAndWidthFollowTheDistanceAlongTheLine) {
    Gradient g;
    // Colour and alpha have separate keys: red to blue, while alpha falls from 1 to 0.5. At x = 3
    // that gives r = 0.25, b = 0.75 and alpha 0.625.
    g.SetKeys({{Color::red(), 0}, {Color::blue(), 1}}, {{1, 0}, {0.5f, 1}});
    LineStyle style = Style(0.2f, 0);
    style.endWidth = 0.6f;
    // Unequal segments: the corner at x = 3 is three quarters of the way, not half.
    LineMesh m = Build({{0, 0}, {3, 0}, {4, 0}}, style, g);
    ExpectWellFormed(m);
    for (const LineVertex& v : m.vertices) {
        float t = Mathf::Clamp01(v.position.x / 4);
        Color expected = g.Evaluate(t);
        EXPECT_NEAR(v.color.r, expected.r, 1e-3f);
        EXPECT_NEAR(v.color.b, expected.b, 1e-3f);
        // At x = 3, t is 0.75 and the width 0.5, so half is 0.25. Core vertices then lie at 0.245
        // and feather vertices at 0.255, which is why comparing y with half separates the two.
        float half = (0.2f + 0.4f * t) / 2;
        bool edge = std::fabs(v.position.y) > half;
        bool beyondEnd = v.position.x < 0 || v.position.x > 4; // square-end fade
        EXPECT_NEAR(v.color.a, edge || beyondEnd ? 0.0f : expected.a, 1e-3f) << v.position.x << "," << v.position.y;
        EXPECT_NEAR(std::fabs(v.position.y), edge ? half + pixel / 2 : half - pixel / 2, 1e-4f);
    }
    // The very first and last core vertices carry the gradient's end colours.
    EXPECT_EQ(m.vertices[1].color, (Color{1, 0, 0, 1}));
    // Three sections of four come first, so the end section starts at 12 and its first core vertex
    // is 13.
    const LineVertex& last = m.vertices[13]; // start, its fade, the corner, then the end section
    EXPECT_EQ(last.position.x, 4.0f);
    EXPECT_EQ(last.color, (Color{0, 0, 1, 0.5f}));
}

TEST(LineTessellator, LinesThinnerThanAPixelFadeInsteadOfThinning) {
    LineMesh m = Build({{0, 0}, {1, 0}}, Style(pixel / 4, 0));
    ExpectWellFormed(m);
    for (const LineVertex& v : m.vertices) {
        bool beyondEnd = v.position.x < 0 || v.position.x > 1; // square-end fade
        // With a half width of 0.00125 there is no room to move the core in by half a pixel, so
        // its vertices collapse onto the centre line. Its alpha is the width in pixels, 0.25, and
        // the feather still reaches 0.00125 + 0.005 = 0.00625 out.
        bool core = v.position.y == 0 && !beyondEnd;
        EXPECT_NEAR(v.color.a, core ? 0.25f : 0.0f, 1e-5f);
        if (!core && !beyondEnd) {
            EXPECT_NEAR(std::fabs(v.position.y), pixel / 8 + pixel / 2, 1e-6f);
        }
    }
}

TEST(LineTessellator, BoundsCoverEveryVertexAndTheFeather) {
    LineMesh m = Build({{0, 0}, {2, 0}}, Style(0.5f, 0));
    // The square ends fade over a whole pixel past the end points, while the sides reach only half
    // a pixel beyond the nominal edge.
    EXPECT_NEAR(m.bounds.x, -pixel, 1e-5f);
    EXPECT_NEAR(m.bounds.xMax(), 2 + pixel, 1e-5f);
    EXPECT_NEAR(m.bounds.y, -0.25f - pixel / 2, 1e-5f);
    EXPECT_NEAR(m.bounds.yMax(), 0.25f + pixel / 2, 1e-5f);

    LineMesh curvy = Build({{0, 0}, {1, 2}, {-1, 3}, {2, -1}}, Style(0.3f, 4, 4));
    for (const LineVertex& v : curvy.vertices) {
        EXPECT_GE(v.position.x, curvy.bounds.xMin());
        EXPECT_LE(v.position.x, curvy.bounds.xMax());
        EXPECT_GE(v.position.y, curvy.bounds.yMin());
        EXPECT_LE(v.position.y, curvy.bounds.yMax());
    }
}

TEST(LineTessellator, AppendBatchesIntoReusedBuffers) {
    std::vector<Vector3> line;
    for (int i = 0; i < 500; ++i) line.push_back({i * 0.03f, std::sin(i * 0.1f)});
    LineStyle style = Style(0.3f, 4, 2);
    Gradient g;

    std::vector<LineVertex> vertices;
    std::vector<int> indices;
    // The returned box covers just the line appended by that call, not the whole buffer; the
    // checks below depend on the two boxes being apart.
    Rect first = LineTessellator::Append(line, g, style, vertices, indices);
    size_t firstVertices = vertices.size(), firstIndices = indices.size();
    std::vector<Vector3> shifted = {{20, 10}, {21, 10}};
    Rect second = LineTessellator::Append(shifted, g, style, vertices, indices);
    EXPECT_GE(second.x, 20 - 0.2f);
    EXPECT_LT(first.xMax(), second.x);
    // Indices of the second line must be offset by the vertices already in the buffer, or its
    // triangles would be drawn from the first line's vertices.
    for (size_t i = firstIndices; i < indices.size(); ++i) EXPECT_GE(size_t(indices[i]), firstVertices);

    // Same line again into cleared buffers: the memory is reused, not reallocated.
    vertices.clear();
    // Clearing a vector keeps its capacity, and this line alone needs less room than the two
    // together did, so the data pointers must stay the same.
    indices.clear();
    const LineVertex* vData = vertices.data();
    const int* iData = indices.data();
    LineTessellator::Append(line, g, style, vertices, indices);
    EXPECT_EQ(vertices.data(), vData);
    EXPECT_EQ(indices.data(), iData);
    EXPECT_EQ(vertices.size(), firstVertices);
}

namespace {

// A wandering stroke with a sharp turn and a duplicate point, as a drag gives it.
std::vector<Vector3> Scribble(int count) {
    std::vector<Vector3> points;
    float x = 0, y = 0, heading = 0;
    for (int i = 0; i < count; ++i) {
        // The heading jumps by 2.6 radians, about 149 degrees, at i = 3, 10, 17 and so on, and
        // wavers gently in between. Steps have a fixed length of 0.08.
        heading += (i % 7 == 3) ? 2.6f : 0.35f * std::sin(0.7f * float(i));
        x += 0.08f * std::cos(heading);
        y += 0.08f * std::sin(heading);
        points.push_back({x, y, 0});
        // The extra copy makes the result one longer than count: 60 steps give 61 points.
        if (i == 5) points.push_back({x, y, 0});
    }
    return points;
}

} // namespace

TEST(LineTessellation, AGrowingOrRewrittenStrokeMatchesAWholeTessellationAndWalksOnlyItsTail) {
    struct Case {
        const char* name;
        LineStyle style;
        Gradient colors;
        bool uvsUsed;
        bool continues;
    };
    // Tiling depends on the distance from the start, which does not change as the stroke grows, so
    // the finished part can be kept. Stretched UVs, a gradient or a taper depend on the share of
    // the total length: a point 3 units along moves from 0.75 to 0.6 when the line grows from 4 to
    // 5 units, so the whole line has to be walked again.
    LineStyle tiled = Style(0.1f, 0, 0);
    tiled.textureMode = LineTextureMode::Tile;
    LineStyle tapered = Style(0.1f, 8, 4);
    tapered.endWidth = 0.02f;
    Gradient rainbow;
    rainbow.SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});
    const Case cases[] = {
        {"round, plain colour", Style(0.1f, 8, 4), Gradient::Solid({0.2f, 0.4f, 0.8f, 1}), false, true},
        {"square, mitred, tiled texture", tiled, Gradient::Solid({1, 0, 0, 0.5f}), true, true},
        {"colour along the length", Style(0.1f, 8, 4), rainbow, false, false},
        {"width along the length", tapered, Gradient(), false, false},
        {"stretched texture", Style(0.1f, 8, 4), Gradient(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3> all = Scribble(60);
        LineTessellation tessellation;
        std::vector<Vector3> points;
        for (size_t n = 1; n <= all.size(); ++n) {
            // Growing by one, and every fifth step also rewriting the last three points.
            size_t first = n - 1;
            // At n = 10 this shifts points 7, 8 and 9, of which 7 and 8 were already tessellated.
            // The index passed on must be that of the earliest changed point, otherwise stale
            // geometry would remain.
            if (n % 5 == 0 && n > 4) {
                first = n - 3;
                // The shift is written into the source stroke, so later steps still contain it and
                // the unchanged prefix really is unchanged.
                for (size_t i = first; i < n; ++i) all[i] = all[i] + Vector3{0.01f, -0.02f, 0};
            }
            points.assign(all.begin(), all.begin() + std::ptrdiff_t(n));
            const LineMesh& mesh = tessellation.Update(points, first, c.colors, c.style, c.uvsUsed);
            LineMesh whole = LineTessellator::Tessellate(points, c.colors, c.style);
            ASSERT_EQ(mesh.indices, whole.indices) << n;
            ASSERT_EQ(mesh.vertices.size(), whole.vertices.size()) << n;
            for (size_t i = 0; i < whole.vertices.size(); ++i) {
                ASSERT_EQ(mesh.vertices[i].position, whole.vertices[i].position) << n << " " << i;
                ASSERT_EQ(mesh.vertices[i].color, whole.vertices[i].color) << n << " " << i;
                // UVs are compared only when the update was told they are used; without that they
                // are no part of what must match.
                if (c.uvsUsed) {
                    ASSERT_EQ(mesh.vertices[i].uv, whole.vertices[i].uv) << n << " " << i;
                }
            }
            EXPECT_EQ(mesh.bounds.x, whole.bounds.x);
            EXPECT_EQ(mesh.bounds.width, whole.bounds.width);
            // The first few steps are left out of the check on walked points, though their meshes
            // are still compared in full.
            if (n > 10) {
                if (c.continues)
                    EXPECT_LE(tessellation.LastWalkedPoints(), 6u) << n;
                else
                    EXPECT_EQ(tessellation.LastWalkedPoints(), points.size()) << n;
            }
        }
        // Nothing changed: nothing walked. A new style: all of it again.
        tessellation.Update(points, points.size(), c.colors, c.style, c.uvsUsed);
        EXPECT_EQ(tessellation.LastWalkedPoints(), 0u);
        LineStyle wider = c.style;
        wider.startWidth = wider.endWidth = 0.3f;
        tessellation.Update(points, points.size(), c.colors, wider, c.uvsUsed);
        EXPECT_EQ(tessellation.LastWalkedPoints(), points.size());
    }
}
