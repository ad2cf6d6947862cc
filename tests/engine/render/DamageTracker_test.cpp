#include "engine/render/DamageTracker.h"

#include <gtest/gtest.h>

using namespace Korvane::Engine;

namespace {

struct P {
    uint64_t sub = 0;
    uint64_t hash = 0;
    RectInt box;
    bool extended = false; // last frame's with triangles added: only `added` differs
    RectInt added;
    P(uint64_t sub, uint64_t hash, RectInt box, bool extended = false, RectInt added = {})
        : sub(sub), hash(hash), box(box), extended(extended), added(added) {}
};

int64_t Area(const DamageTracker& d) {
    int64_t a = 0;
    for (const RectInt& r : d.Boxes())
        a += int64_t(r.width) * r.height;
    return a;
}

} // namespace

// What differs between last frame's pieces and this frame's, in the same order (the fast path)
// and shuffled (the keyed path): both must mark the same boxes.
TEST(DamageTracker, MarksWhatAppearedVanishedOrChanged) {
    const RectInt a{0, 0, 10, 10}, b{20, 0, 10, 10}, c{40, 0, 10, 10}, moved{25, 5, 10, 10};
    struct Case {
        const char* what;
        std::vector<P> before, after;
        int64_t area; // after merging
    };
    const Case cases[] = {
        {"nothing changed", {{1, 7, a}, {2, 8, b}}, {{1, 7, a}, {2, 8, b}}, 0},
        {"a hash changed", {{1, 7, a}, {2, 8, b}}, {{1, 7, a}, {2, 9, b}}, 100},
        {"a piece moved: old and new box", {{1, 7, a}, {2, 8, b}}, {{1, 7, a}, {2, 8, moved}}, 15 * 15},
        {"a piece appeared", {{1, 7, a}}, {{1, 7, a}, {3, 5, c}}, 100},
        {"a piece vanished", {{1, 7, a}, {3, 5, c}}, {{1, 7, a}}, 100},
        {"same pieces, another order", {{1, 7, a}, {2, 8, b}}, {{2, 8, b}, {1, 7, a}}, 0},
        {"replaced under another key", {{1, 7, a}}, {{4, 7, a}}, 100},
        // Triangles added after its own: only their box.
        {"a piece grew", {{1, 7, a}, {2, 8, b}}, {{1, 7, a}, {2, 9, {20, 0, 30, 10}, true, c}}, 100},
        {"a piece grew, another order",
         {{1, 7, a}, {2, 8, b}},
         {{2, 9, {20, 0, 30, 10}, true, c}, {1, 7, a}},
         100},
    };
    for (const Case& k : cases) {
        DamageTracker d;
        d.Reset(100, 50);
        d.Compare(k.before, k.after);
        d.Merge();
        EXPECT_EQ(Area(d), k.area) << k.what;
    }
}

TEST(DamageTracker, ClipsMergesAndFallsBackToOneBox) {
    DamageTracker d;
    d.Reset(100, 50);
    d.Add({-10, -10, 20, 20}); // clipped to the target
    d.Add({95, 45, 20, 20});
    d.Add({200, 0, 5, 5}); // wholly outside: nothing
    d.Merge();
    ASSERT_EQ(d.Boxes().size(), 2u);
    EXPECT_EQ(Area(d), 100 + 25);

    d.Reset(100, 50);
    d.Add({0, 0, 10, 10});
    d.Add({5, 5, 10, 10});
    d.Add({14, 14, 4, 4}); // overlaps the union of the first two only
    d.Merge();
    ASSERT_EQ(d.Boxes().size(), 1u);
    EXPECT_EQ(d.Boxes()[0], (RectInt{0, 0, 18, 18}));

    d.Reset(1000, 10);
    for (int i = 0; i < int(DamageTracker::mostBoxes) + 1; ++i)
        d.Add({i * 10, 0, 2, 2});
    d.Merge();
    ASSERT_EQ(d.Boxes().size(), 1u); // scattered: one box around all
    EXPECT_EQ(d.Boxes()[0], (RectInt{0, 0, int(DamageTracker::mostBoxes) * 10 + 2, 2}));

    d.AddEverything();
    EXPECT_EQ(Area(d), 1000 * 10);
}
