/*
 * Checks a smoother that takes a stroke one point at a time against a fresh fit over the whole
 * stroke. A seeded generator makes the strokes, and after each added point the smoother's list
 * must match the fit byte for byte. The main test also plays the part of a renderer: it copies
 * only the tail that TakeFirstChanged reports, so an index that comes too late shows up as stale
 * entries. It bounds the index from the other side too, so reporting everything as changed fails
 * as well.
 */
#include "game/features/IncrementalBezier.h"

#include "game/features/BezierScriptt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using Korvane::Crellune::Logic::IncrementalBezier;
using Korvane::Engine::Vector3;

namespace {

using Points = std::vector<Vector3>;
// Padding inside Vector3 would hold arbitrary bytes, and memcmp would then report differences
// between equal points.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "points are compared as raw floats");

// Stricter than comparing floats: 0.0 and -0.0 differ here, while two NaNs with the same bits are
// equal. The empty check comes first because data() of an empty vector may be null, which memcmp
// must not be given.
bool BitEqual(const Points& a, const Points& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

// If one list is a prefix of the other, the result is the shorter length. It only feeds the
// failure message.
std::size_t FirstDifference(const Points& a, const Points& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && std::memcmp(&a[i], &b[i], sizeof(Vector3)) == 0) ++i;
    return i;
}

// The reference result: a new BezierScriptt for each call, so nothing carries over from an earlier
// fit.
BezierScriptt FullFit(const Points& points, float scale) {
    BezierScriptt bezier;
    bezier.Interpolate(points, scale);
    return bezier;
}

// The order matters. MakeStroke casts rng() % 5 to this type, so the five plain kinds must keep
// the values 0 to 4 and Mixed must stay after them.
enum class StrokeKind { Drag, Jitter, Repeats, SharpTurns, Wide, Mixed };

// Pointer-like strokes: a wandering heading, with the awkward inputs a real drag produces.
Points MakeStroke(StrokeKind kind, std::mt19937& rng, int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> offset(-8.0f, 8.0f);
    // This looks at the stroke's kind, not at the step's, so a Wide step inside a Mixed stroke
    // stays at z = 0.
    const float z = kind == StrokeKind::Wide ? offset(rng) : 0.0f;
    Points points{{offset(rng), offset(rng), z}};
    float heading = unit(rng) * 6.2831853f;
    for (int i = 1; i < count; ++i) {
        StrokeKind step = kind;
        if (kind == StrokeKind::Mixed) step = static_cast<StrokeKind>(rng() % 5);
        // The reference is valid only until the next push_back may reallocate. Each path through
        // the loop body pushes once and then leaves the iteration.
        const Vector3& last = points.back();
        float length = 0.03f + 0.3f * unit(rng);
        heading += (unit(rng) - 0.5f) * 0.8f;
        switch (step) {
        case StrokeKind::Jitter: length = 0.08f * unit(rng); heading = unit(rng) * 6.2831853f; break;
        case StrokeKind::Repeats:
            if (unit(rng) < 0.35f) {
                points.push_back(last);
                continue;
            }
            break;
        case StrokeKind::SharpTurns:
            if (unit(rng) < 0.4f) heading += unit(rng) < 0.5f ? 3.14159265f : 1.5707963f;
            // Straight back onto an earlier point: neighbours that coincide.
            if (points.size() >= 2 && unit(rng) < 0.15f) {
                // After A, B this adds A again, so B's two neighbours are the same point.
                points.push_back(points[points.size() - 2]);
                continue;
            }
            break;
        case StrokeKind::Wide: length = 0.5f + 4.0f * unit(rng); break;
        default: break;
        }
        points.push_back({last.x + length * std::cos(heading), last.y + length * std::sin(heading), z});
    }
    return points;
}

} // namespace

// One point gives no curve and two points give three curve points. The middle one is compared with
// the full fit, since it is the only one that is not an end.
TEST(IncrementalBezier, FirstPointsMatchTheFullPass) {
    IncrementalBezier smoother;
    EXPECT_TRUE(smoother.Points().empty());
    smoother.AddPoint({0, 0, 0});
    EXPECT_TRUE(smoother.Points().empty());
    EXPECT_EQ(smoother.SourcePoints().size(), 1u);
    smoother.AddPoint({1, 0, 0});
    ASSERT_EQ(smoother.Points().size(), 3u);
    EXPECT_EQ(smoother.Points()[1], FullFit({{0, 0, 0}, {1, 0, 0}}, 0.3f).GetDrawingPoints2()[1]);
}

// After every added point the output equals Interpolate + GetDrawingPoints2 over all points so far,
// bit for bit; a renderer that rewrites only from TakeFirstChanged() on ends up with the same list;
// and everything before the reshaped last curve is left alone.
TEST(IncrementalBezier, EveryStepEqualsTheFullPassBitForBit) {
    struct Case {
        StrokeKind kind;
        int strokes;
        int length;
        float scale;
    };
    const Case cases[] = {
        {StrokeKind::Drag, 40, 90, 0.3f},       {StrokeKind::Jitter, 30, 90, 0.3f},
        {StrokeKind::Repeats, 30, 90, 0.3f},    {StrokeKind::SharpTurns, 40, 90, 0.3f},
        {StrokeKind::Wide, 20, 60, 0.3f},       {StrokeKind::Mixed, 60, 120, 0.3f},
        {StrokeKind::Mixed, 10, 60, 0.5f},
    };
    // The fixed seed makes a failure repeatable. All cases draw from this one generator, so
    // changing a case also changes the strokes of the cases after it.
    std::mt19937 rng(20240521);
    for (const Case& c : cases) {
        // One smoother for all strokes of a case: Clear must leave nothing behind.
        IncrementalBezier smoother(c.scale);
        Points rendered;
        for (int stroke = 0; stroke < c.strokes; ++stroke) {
            smoother.Clear();
            // With a length of 90 this gives 2 to 91 points.
            Points strokePoints = MakeStroke(c.kind, rng, 2 + static_cast<int>(rng() % c.length));
            Points added;
            Points previous;
            for (const Vector3& p : strokePoints) {
                added.push_back(p);
                smoother.AddPoint(p);
                BezierScriptt chain = FullFit(added, c.scale);
                Points full = chain.GetDrawingPoints2();
                const std::size_t n = added.size();
                const Points& points = smoother.Points();
                ASSERT_TRUE(BitEqual(points, full))
                    << "kind " << static_cast<int>(c.kind) << " stroke " << stroke << " point " << n
                    << ": first difference at " << FirstDifference(points, full) << " of " << full.size();
                EXPECT_TRUE(BitEqual(smoother.SourcePoints(), added));

                // Taking the index also resets it: FirstChanged must then equal the size, meaning
                // nothing is left to redraw.
                std::size_t from = smoother.TakeFirstChanged();
                ASSERT_LE(from, points.size());
                EXPECT_EQ(smoother.FirstChanged(), points.size());
                // The first point of a stroke has no curve points, so this empties the copy before
                // the new stroke fills it.
                rendered.resize(points.size());
                std::copy(points.begin() + static_cast<std::ptrdiff_t>(from), points.end(),
                          rendered.begin() + static_cast<std::ptrdiff_t>(from));
                ASSERT_TRUE(BitEqual(rendered, full)) << "stale entries before " << from << ", point " << n;

                // From the fourth point on, the chain before it has at least two curves, so there
                // is something in front of its last curve to protect.
                if (n >= 4) {
                    // Only the previous last curve (and the new one) may change.
                    BezierScriptt previousChain = FullFit(Points(added.begin(), added.end() - 1), c.scale);
                    const Points& controls = previousChain.GetControlPoints();
                    BezierScriptt lastCurve;
                    lastCurve.SetControlPoints(Points(controls.end() - 4, controls.end()));
                    // The last curve shares its first point with the end of the curve before,
                    // hence the minus one. If the previous list has 12 points and its last curve
                    // draws 5, entries 0 to 7 must stay and the index may not be below 8.
                    const std::size_t untouched =
                        previous.size() - (lastCurve.GetDrawingPoints2().size() - 1);
                    EXPECT_GE(from, untouched) << "point " << n;
                }
                previous = full;
            }
        }
    }
}

TEST(IncrementalBezier, ClearStartsAFreshStroke) {
    IncrementalBezier smoother;
    for (int i = 0; i < 10; ++i) smoother.AddPoint({static_cast<float>(i), static_cast<float>(i % 2), 0});
    // Moves the index to the end of the list, so the 0 expected after Clear has to come from
    // Clear.
    smoother.TakeFirstChanged();
    smoother.Clear();
    EXPECT_TRUE(smoother.Points().empty());
    EXPECT_TRUE(smoother.SourcePoints().empty());
    EXPECT_EQ(smoother.TakeFirstChanged(), 0u);

    smoother.AddPoint({5, 5, 0});
    smoother.AddPoint({6, 5, 0});
    EXPECT_EQ(smoother.TakeFirstChanged(), 0u);
    EXPECT_TRUE(BitEqual(smoother.Points(), FullFit({{5, 5, 0}, {6, 5, 0}}, 0.3f).GetDrawingPoints2()));
}
