#include <gtest/gtest.h>

#include <limits>

#include "engine/core/IdlePacer.h"

using namespace Korvane::Engine;

namespace {
constexpr float kNoTimer = std::numeric_limits<float>::infinity();
}

// The loop sleeps only after enough quiet frames, and then no longer than the next timer: a
// logo's delay that ends while the app sleeps is not kept waiting for the longest sleep.
TEST(IdlePacerTest, SleepsAfterQuietFramesUntilTheNextTimer) {
    struct Case {
        const char* what;
        float nextTimer;
        int sleepMs;
    };
    const Case cases[] = {
        {"no timer", kNoTimer, 250},        {"a timer beyond the longest sleep", 3.0f, 250},
        {"a timer 40 ms away", 0.040f, 40}, {"a timer 0.2 ms away rounds up", 0.0002f, 1},
        {"a timer due now", 0.0f, 0},
    };
    for (const Case& c : cases) {
        IdlePacer pacer;
        pacer.quietFramesBeforeSleep = 3;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(pacer.AfterFrame(false, false, false, c.nextTimer), 0) << c.what;
        EXPECT_EQ(pacer.AfterFrame(false, false, false, c.nextTimer), c.sleepMs) << c.what;
    }
}

// A frame that presented, took input or switched scenes starts the count again (the frame after
// a scene switch draws the new scene: sleeping first would show it late).
TEST(IdlePacerTest, BusyFramesStartTheCountAgain) {
    struct Case {
        const char* what;
        bool presented, input, switched;
    };
    const Case cases[] = {
        {"presented", true, false, false},
        {"input", false, true, false},
        {"scene switched", false, false, true},
    };
    for (const Case& c : cases) {
        IdlePacer pacer;
        pacer.quietFramesBeforeSleep = 2;
        EXPECT_EQ(pacer.AfterFrame(false, false, false, kNoTimer), 0);
        EXPECT_EQ(pacer.AfterFrame(false, false, false, kNoTimer), 250) << "asleep before: " << c.what;
        EXPECT_EQ(pacer.AfterFrame(c.presented, c.input, c.switched, kNoTimer), 0) << c.what;
        EXPECT_EQ(pacer.AfterFrame(false, false, false, kNoTimer), 0) << c.what;
        EXPECT_EQ(pacer.AfterFrame(false, false, false, kNoTimer), 250) << c.what;
    }
}
