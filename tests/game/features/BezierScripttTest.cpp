/*
 * Checks chains of cubic Bezier curves that are fitted through stroke points and then turned back
 * into points to draw. A chain is built by Interpolate, SetControlPoints or SamplePoints, and
 * neighbouring curves share an end, so n curves take 3n + 1 control points. The sampling calls
 * then read that chain, either in ten even parameter steps per curve or by splitting adaptively.
 * Each test makes its own objects; the helpers build chains, cut out single curves and repeat the
 * arithmetic in a fixed order for exact comparison.
 */
#include "game/features/BezierScriptt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using Korvane::Engine::Vector3;

namespace {

using Points = std::vector<Vector3>;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares the bytes, which is stricter than == on floats: 0.0 and -0.0 differ here. Empty vectors
// are settled first because data() may then be null, which memcmp must not be given.
bool BitEqual(const Points& a, const Points& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

// The scale is a handle's length as a fraction of the distance to the neighbouring point: 0.3 with
// points one apart puts the handle 0.3 away.
BezierScriptt Fit(const Points& points, float scale = 0.3f) {
    BezierScriptt bezier;
    bezier.Interpolate(points, scale);
    return bezier;
}

// Adaptive points of curve k alone, from the chain's own control points.
Points CurvePoints(const BezierScriptt& chain, int k) {
    // Curve k uses controls 3k to 3k + 3, both included, so curve 1 takes 3 to 6. k must be below
    // the number of curves, or the iterators run past the end.
    const Points& controls = chain.GetControlPoints();
    BezierScriptt one;
    one.SetControlPoints(Points(controls.begin() + 3 * k, controls.begin() + 3 * k + 4));
    return one.GetDrawingPoints2();
}

// Steps of at most 0.6 per axis keep neighbours within about 0.85 of each other. The standard does
// not fix the distribution's results for a given seed, so a test must hold for any such stroke,
// not just the one seen on one platform.
Points RandomStroke(std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f);
    std::uniform_real_distribution<float> step(-0.6f, 0.6f);
    Points points{{coord(rng), coord(rng), 0}};
    for (int i = 1; i < count; ++i) points.push_back(points.back() + Vector3{step(rng), step(rng), 0});
    return points;
}

// The cubic Bezier in single precision with every product and sum rounded on its own, in the
// documented order; volatile keeps the compiler from fusing or reordering them.
float ReferenceBezier(float t, float p0, float p1, float p2, float p3) {
    // The grouping matters as much as the rounding: c1 is ((u * u) * 3) * t, c2 is (t * t) * (u *
    // 3), and the four terms are added from left to right.
    volatile float u = 1.0f - t;
    volatile float tt = t * t;
    volatile float uu = u * u;
    volatile float c0 = u * uu;
    volatile float uu3 = uu * 3.0f;
    volatile float c1 = uu3 * t;
    volatile float u3 = u * 3.0f;
    volatile float c2 = tt * u3;
    volatile float c3 = tt * t;
    volatile float a = p0 * c0, b = p1 * c1, c = p2 * c2, d = p3 * c3;
    volatile float sum = a + b;
    sum = sum + c;
    sum = sum + d;
    return sum;
}

float ReferenceLength(float x, float y, float z) {
    volatile float xx = x * x, yy = y * y, zz = z * z;
    volatile float sum = xx + yy;
    sum = sum + zz;
    return std::sqrt(static_cast<float>(sum));
}

} // namespace

TEST(BezierScriptt, TwoPointsMakeOneStraightCurve) {
    BezierScriptt bezier = Fit({{0, 0, 0}, {1, 0, 0}});

    const Points& controls = bezier.GetControlPoints();
    ASSERT_EQ(controls.size(), 4u);
    ExpectNear(controls[0], {0, 0, 0}, 1e-6f);
    ExpectNear(controls[1], {0.3f, 0, 0}, 1e-6f);
    ExpectNear(controls[2], {0.7f, 0, 0}, 1e-6f);
    ExpectNear(controls[3], {1, 0, 0}, 1e-6f);

    Points adaptive = bezier.GetDrawingPoints2();
    ASSERT_EQ(adaptive.size(), 3u);
    ExpectNear(adaptive[0], {0, 0, 0}, 1e-6f);
    ExpectNear(adaptive[1], {0.5f, 0, 0}, 1e-6f);
    ExpectNear(adaptive[2], {1, 0, 0}, 1e-6f);

    // Even parameter steps, uneven point steps: denser near the ends.
    Points uniform = bezier.GetDrawingPoints0();
    ASSERT_EQ(uniform.size(), 11u);
    ExpectNear(uniform.front(), {0, 0, 0}, 1e-6f);
    ExpectNear(uniform.back(), {1, 0, 0}, 1e-6f);
    // At t = 0.1 the sum is 3 * 0.81 * 0.1 * 0.3 + 3 * 0.9 * 0.01 * 0.7 + 0.001 = 0.0729 + 0.0189
    // + 0.001 = 0.0928, a little less than the 0.1 of an even spacing.
    EXPECT_NEAR(uniform[1].x, 0.0928f, 1e-5f);
    for (std::size_t j = 0; j < uniform.size(); ++j) {
        EXPECT_NEAR(uniform[j].x + uniform[10 - j].x, 1.0f, 1e-5f) << "j=" << j;
        EXPECT_EQ(uniform[j].y, 0.0f);
    }
}

TEST(BezierScriptt, ThreePointsTurnWithHandlesAlongTheNeighbours) {
    BezierScriptt bezier = Fit({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});

    const Points& controls = bezier.GetControlPoints();
    ASSERT_EQ(controls.size(), 7u);
    ExpectNear(controls[1], {0.3f, 0, 0});
    // The tangent at the corner points from the first point to the last, (1, 1) / 1.4142, so a
    // handle is 0.3 * 0.7071 = 0.2121 along each axis, subtracted before the corner and added
    // after it. The handles at the stroke's ends aim straight at the neighbour.
    ExpectNear(controls[2], {0.7879f, -0.2121f, 0});
    ExpectNear(controls[3], {1, 0, 0}, 0);
    ExpectNear(controls[4], {1.2121f, 0.2121f, 0});
    ExpectNear(controls[5], {1, 0.7f, 0});
    EXPECT_NEAR(Vector3::Distance(controls[2], controls[3]), 0.3f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(controls[4], controls[3]), 0.3f, 1e-5f);

    // Four points between the ends of each curve; the shared (1,0,0) appears once.
    EXPECT_EQ(CurvePoints(bezier, 0).size(), 6u);
    EXPECT_EQ(CurvePoints(bezier, 1).size(), 6u);
    Points adaptive = bezier.GetDrawingPoints2();
    ASSERT_EQ(adaptive.size(), 11u);
    EXPECT_EQ(adaptive[5], (Vector3{1, 0, 0}));
    EXPECT_NE(adaptive[4], adaptive[5]);
    EXPECT_NE(adaptive[6], adaptive[5]);
}

TEST(BezierScriptt, TooFewPointsGiveNoCurves) {
    for (const Points& points : {Points{}, Points{{2, 3, 0}}}) {
        BezierScriptt bezier = Fit(points);
        EXPECT_TRUE(bezier.GetControlPoints().empty());
        EXPECT_TRUE(bezier.GetDrawingPoints0().empty());
        EXPECT_TRUE(bezier.GetDrawingPoints1().empty());
        EXPECT_TRUE(bezier.GetDrawingPoints2().empty());
        EXPECT_EQ(bezier.CalculateBezierPoint(0, 0.5f), Vector3{});
    }

    // A refit with one point drops the earlier chain.
    BezierScriptt bezier = Fit({{0, 0, 0}, {1, 0, 0}});
    bezier.Interpolate({{5, 5, 0}}, 0.3f);
    EXPECT_TRUE(bezier.GetDrawingPoints2().empty());
}

TEST(BezierScriptt, SetControlPointsCountsWholeCurvesOnly) {
    struct Case {
        int controlCount;
        std::size_t uniformCount;
    };
    // For n controls there are (n - 1) / 3 curves, rounded down, each adding ten points to the
    // first one: 6 controls make 1 curve and 11 points, 7 make 2 curves and 21. Left-over controls
    // are stored but not drawn.
    for (Case c : {Case{0, 0}, Case{3, 0}, Case{4, 11}, Case{6, 11}, Case{7, 21}, Case{10, 31}}) {
        Points controls;
        for (int i = 0; i < c.controlCount; ++i) controls.push_back({static_cast<float>(i), 0, 0});
        BezierScriptt bezier;
        bezier.SetControlPoints(controls);
        EXPECT_EQ(bezier.GetControlPoints().size(), static_cast<std::size_t>(c.controlCount));
        EXPECT_EQ(bezier.GetDrawingPoints0().size(), c.uniformCount) << c.controlCount;
        EXPECT_TRUE(BitEqual(bezier.GetDrawingPoints0(), bezier.GetDrawingPoints1())) << c.controlCount;
        // Hands the object its own control points back, which must survive being replaced by
        // themselves.
        bezier.SetControlPoints(bezier.GetControlPoints());
        EXPECT_EQ(bezier.GetControlPoints().size(), static_cast<std::size_t>(c.controlCount));
    }
}

TEST(BezierScriptt, CurvesOutsideTheChainEvaluateToZero) {
    // The stroke keeps away from the origin, so a zero vector cannot be mistaken for a real point
    // of the curve. With one curve, 0 is the single valid index.
    BezierScriptt bezier = Fit({{1, 1, 0}, {2, 1, 0}});
    EXPECT_EQ(bezier.CalculateBezierPoint(-1, 0.5f), Vector3{});
    EXPECT_EQ(bezier.CalculateBezierPoint(1, 0.5f), Vector3{});
    EXPECT_NE(bezier.CalculateBezierPoint(0, 0.5f), Vector3{});
}

TEST(BezierScriptt, AdaptiveSamplingStopsBelowTheMinimumDistance) {
    // Ends 0.05 apart: never split, however far the curve bulges between them.
    EXPECT_EQ(Fit({{0, 0, 0}, {0.05f, 0, 0}}).GetDrawingPoints2().size(), 2u);
    BezierScriptt bulge;
    // The handles lift the middle of this curve to y = 3.75, yet its ends are 0.05 apart, and that
    // distance alone decides.
    bulge.SetControlPoints({{0, 0, 0}, {0, 5, 0}, {0.05f, 5, 0}, {0.05f, 0, 0}});
    Points points = bulge.GetDrawingPoints2();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (Vector3{0, 0, 0}));
    EXPECT_EQ(points[1], (Vector3{0.05f, 0, 0}));

    // A long straight curve gets only the forced split at its middle.
    EXPECT_EQ(Fit({{-3, 2, 0}, {4, 2, 0}}).GetDrawingPoints2().size(), 3u);
}

TEST(BezierScriptt, AdaptivePointsRunInIncreasingParameter) {
    std::mt19937 rng(7);
    for (int stroke = 0; stroke < 20; ++stroke) {
        BezierScriptt chain = Fit(RandomStroke(rng, 6));
        for (int k = 0; k < 5; ++k) {
            const Points& controls = chain.GetControlPoints();
            BezierScriptt one;
            one.SetControlPoints(Points(controls.begin() + 3 * k, controls.begin() + 3 * k + 4));
            Points points = one.GetDrawingPoints2();
            // Every split lands on a multiple of 1/4096 for curves this short: recover each point's
            // parameter exactly and require them to increase.
            int j = -1;
            for (const Vector3& p : points) {
                // The search begins one past the last match, so a point out of order is not found
                // and the assertion fails; j starts at -1 to let parameter 0 match first. Dividing
                // by 4096, a power of two, is exact, and == works because the same formula is
                // evaluated at the same parameter.
                int found = j + 1;
                while (found <= 4096 && !(one.CalculateBezierPoint(0, found / 4096.0f) == p)) ++found;
                ASSERT_LE(found, 4096)
                    << "point off the curve or out of order, stroke " << stroke << " curve " << k;
                j = found;
            }
            EXPECT_EQ(j, 4096);
        }
    }
}

TEST(BezierScriptt, JoiningPointsAreNotRepeated) {
    std::mt19937 rng(11);
    for (int stroke = 0; stroke < 20; ++stroke) {
        BezierScriptt chain = Fit(RandomStroke(rng, 2 + stroke));
        const int curves = 1 + stroke;
        Points expected;
        for (int k = 0; k < curves; ++k) {
            Points curve = CurvePoints(chain, k);
            // Curves after the first give up their first point, which the curve before has already
            // stored as its last.
            expected.insert(expected.end(), curve.begin() + (k == 0 ? 0 : 1), curve.end());
        }
        Points adaptive = chain.GetDrawingPoints2();
        EXPECT_TRUE(BitEqual(adaptive, expected)) << "stroke " << stroke;
        for (std::size_t i = 1; i < adaptive.size(); ++i) EXPECT_NE(adaptive[i - 1], adaptive[i]) << i;
    }
}

TEST(BezierScriptt, BothUniformSamplingsAgree) {
    std::mt19937 rng(3);
    for (int stroke = 0; stroke < 20; ++stroke) {
        BezierScriptt chain = Fit(RandomStroke(rng, 2 + stroke));
        Points uniform = chain.GetDrawingPoints0();
        EXPECT_EQ(uniform.size(), 10u * (1 + stroke) + 1);
        EXPECT_TRUE(BitEqual(uniform, chain.GetDrawingPoints1())) << "stroke " << stroke;
    }
}

TEST(BezierScriptt, CoincidentNeighboursGiveZeroHandles) {
    // The middle point's neighbours coincide, and a point repeats: no division by zero.
    BezierScriptt bezier = Fit({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    const Points& controls = bezier.GetControlPoints();
    // The second point has (0, 0, 0) on both sides, so the vector between its neighbours has no
    // length. The tangent is then zero and both handles fall on the point itself.
    EXPECT_EQ(controls[2], (Vector3{1, 0, 0}));
    EXPECT_EQ(controls[4], (Vector3{1, 0, 0}));
    for (const Points& points : {bezier.GetDrawingPoints0(), bezier.GetDrawingPoints2()}) {
        for (const Vector3& p : points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

// The result must not depend on how the compiler schedules the arithmetic: a fused multiply-add or a
// regrouped product changes the last bits, and with them which pieces the adaptive sampling splits.
TEST(BezierScriptt, ArithmeticIsRoundedStepByStepInTheDocumentedOrder) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> coord(-7.0f, 7.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float scale = 0.3f;
    for (int round = 0; round < 2000; ++round) {
        Vector3 p0{coord(rng), coord(rng), coord(rng)}, p1{coord(rng), coord(rng), coord(rng)};
        Vector3 p2{coord(rng), coord(rng), coord(rng)}, p3{coord(rng), coord(rng), coord(rng)};
        BezierScriptt curve;
        curve.SetControlPoints({p0, p1, p2, p3});
        float t = unit(rng);
        Vector3 p = curve.CalculateBezierPoint(0, t);
        // Exact equality is needed here: one differing last bit must fail, and the tolerance of
        // EXPECT_FLOAT_EQ would let it pass.
        ASSERT_EQ(p.x, ReferenceBezier(t, p0.x, p1.x, p2.x, p3.x)) << round;
        ASSERT_EQ(p.y, ReferenceBezier(t, p0.y, p1.y, p2.y, p3.y)) << round;
        ASSERT_EQ(p.z, ReferenceBezier(t, p0.z, p1.z, p2.z, p3.z)) << round;

        // Handles of a middle point: p - (T * s) * |p - prev| and p + (T * s) * |next - p|.
        BezierScriptt fit = Fit({p0, p1, p2});
        const Points& controls = fit.GetControlPoints();
        // m turns the vector between the outer points into a unit tangent, while before and after
        // scale the incoming and outgoing handles separately, so a middle point with uneven gaps
        // gets handles of uneven length.
        float m = ReferenceLength(p2.x - p0.x, p2.y - p0.y, p2.z - p0.z);
        float before = ReferenceLength(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
        float after = ReferenceLength(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
        const float d[3] = {p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
        const float mid[3] = {p1.x, p1.y, p1.z};
        const float got[2][3] = {{controls[2].x, controls[2].y, controls[2].z},
                                 {controls[4].x, controls[4].y, controls[4].z}};
        for (int axis = 0; axis < 3; ++axis) {
            volatile float tangent = d[axis] / m;
            volatile float scaled = tangent * scale;
            volatile float back = scaled * before, forward = scaled * after;
            ASSERT_EQ(got[0][axis], mid[axis] - back) << round << " axis " << axis;
            ASSERT_EQ(got[1][axis], mid[axis] + forward) << round << " axis " << axis;
        }
    }
}

// Far from the origin positions are coarser than the minimum distance, so pieces never get short
// enough to stop; the sampling must still end, with the stroke's ends in place.
TEST(BezierScriptt, AdaptiveSamplingEndsFarFromTheOrigin) {
    Points stroke;
    // Near 3,000,000 single-precision values are 0.25 apart, so x moves in quarters: the second
    // point lands on 3000000.75.
    for (int i = 0; i < 40; ++i) stroke.push_back({3e6f + i * 0.7f, (i % 3) * 0.6f, 0});
    Points points = Fit(stroke).GetDrawingPoints2();
    // Even with no split at all, 39 curves with shared ends give 40 points, one for each stroke
    // point.
    ASSERT_GE(points.size(), stroke.size());
    EXPECT_EQ(points.front(), stroke.front());
    EXPECT_EQ(points.back(), stroke.back());
}

TEST(BezierScriptt, AdaptiveSamplingEndsOnNonFinitePoints) {
    const float nan = std::nanf(""), inf = INFINITY;
    for (const Points& stroke : {Points{{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}}, Points{{0, 0, 0}, {inf, 0, 0}},
                                 Points{{-inf, 0, 0}, {1, 1, 0}, {2, 0, 0}}}) {
        // An infinite distance never falls below the minimum and ordered comparisons with NaN are
        // false, so distance alone cannot be relied on to end the splitting. The bound of 100
        // points turns runaway splitting into a failure.
        EXPECT_LE(Fit(stroke).GetDrawingPoints2().size(), 100u);
    }
}

TEST(BezierScriptt, SamplePointsEvensOutTheLastGapAndFitsBackwards) {
    BezierScriptt bezier;
    // The fit runs from the last source point to the first. The last two gaps, 1 and 0.5, are
    // averaged to 0.75, which moves (2,0,0) to 2.5 - 0.75 = 1.75, while both ends stay in place.
    bezier.SamplePoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.5f, 0, 0}}, 0.1f, 0.1f, 0.3f);
    const Points& controls = bezier.GetControlPoints();
    ASSERT_EQ(controls.size(), 10u);
    ExpectNear(controls[0], {2.5f, 0, 0}, 0);
    ExpectNear(controls[3], {1.75f, 0, 0}, 1e-6f);
    ExpectNear(controls[6], {1, 0, 0}, 0);
    ExpectNear(controls[9], {0, 0, 0}, 0);
}

TEST(BezierScriptt, SamplePointsDropsPointsWithinTheThresholds) {
    // (1,0,0) lies within the minimum distance of its successor and is dropped; (3,0,0) then moves
    // back to even out the last two gaps.
    BezierScriptt bezier;
    // The thresholds are squared distances: the gap of 0.2 counts as 0.04, below 0.1. Of the
    // points kept, the last two gaps are 1.8 and 1, averaging 1.4, so the moved point lands on 4 -
    // 1.4 = 2.6.
    bezier.SamplePoints({{0, 0, 0}, {1, 0, 0}, {1.2f, 0, 0}, {3, 0, 0}, {4, 0, 0}}, 0.1f, 0.1f, 0.3f);
    const Points& controls = bezier.GetControlPoints();
    ASSERT_EQ(controls.size(), 10u);
    ExpectNear(controls[0], {4, 0, 0}, 0);
    ExpectNear(controls[3], {2.6f, 0, 0}, 1e-6f);
    ExpectNear(controls[6], {1.2f, 0, 0}, 0);
    ExpectNear(controls[9], {0, 0, 0}, 0);
}

// With no sample kept besides the first there is nothing to even out: the chain runs from the last
// source point straight to the first.
TEST(BezierScriptt, SamplePointsWithOnlyTheFirstSampleKept) {
    struct Case {
        Points source;
        float minSqr, maxSqr;
    };
    // Three ways to keep nothing in between: two source points have no middle, the largest squared
    // distance of the second stroke is 0.3 * 0.3 = 0.09 against a threshold of 1, and the points
    // of the third coincide.
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}}, 0.1f, 0.1f},
        {{{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}, {0.3f, 0, 0}}, 1.0f, 1.0f},
        {{{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}, 0.1f, 0.1f},
    };
    for (const Case& c : cases) {
        BezierScriptt bezier;
        bezier.SamplePoints(c.source, c.minSqr, c.maxSqr, 0.3f);
        BezierScriptt expected = Fit({c.source.back(), c.source.front()});
        EXPECT_TRUE(BitEqual(bezier.GetControlPoints(), expected.GetControlPoints())) << c.source.size();
    }

    // Fewer than two source points leave the chain as it was.
    BezierScriptt bezier = Fit({{0, 0, 0}, {1, 0, 0}});
    bezier.SamplePoints({{9, 9, 0}}, 0.1f, 0.1f, 0.3f);
    EXPECT_EQ(bezier.GetControlPoints().size(), 4u);
}
