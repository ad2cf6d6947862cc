/*
 * Draws twice from the static generator under one seed and compares the runs, then samples ranges
 * in bulk to test their bounds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using Korvane::Engine::Random;

TEST(Random, ASeedRepeatsItsSequenceAndRangesHoldTheirEnds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(Random::Range(0.2f, 1.3f));
    // Reseeding rewinds the shared state; without it the second loop would go on from the ninth
    // draw.
    Random::InitState(42);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Random::Range(0.2f, 1.3f), first[size_t(i)]);

    // Whole numbers: min can come up, max never; floats stay in the closed range.
    bool sawMin = false, sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        const int tilt = Random::Range(-15, 15);
        ASSERT_GE(tilt, -15);
        ASSERT_LE(tilt, 14);
        sawMin |= tilt == -15;
        sawTop |= tilt == 14;
        const float f = Random::Range(0.1f, 6.0f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 6.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTop);
    // An empty or reversed integer range gives back its first argument.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}
