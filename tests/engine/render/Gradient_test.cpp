/*
 * Checks how a gradient turns two separate key lists, one for colour and one for alpha, into a
 * single colour at a given time. Keys arrive through SetKeys, which clamps and sorts them, or are
 * written straight into the public vectors, and Evaluate must cope with both. Evaluated colours
 * are compared per channel within 1e-5, stored keys exactly.
 */
#include "engine/render/Gradient.h"

#include <gtest/gtest.h>

using namespace Korvane::Engine;

namespace {
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}
} // namespace

TEST(Gradient, DefaultIsOpaqueWhite) {
    Gradient g;
    ExpectColor(g.Evaluate(0.0f), Color::white());
    ExpectColor(g.Evaluate(0.7f), Color::white());
    ASSERT_FALSE(g.colorKeys.empty());
    EXPECT_EQ(g.colorKeys[0].color, Color::white());
}

TEST(Gradient, ColourAndAlphaBlendSeparately) {
    Gradient g;
    // Colour keys carry an alpha that must be ignored; alpha keys sit at other times.
    g.SetKeys({{Color(1, 0, 0, 0.1f), 0.0f}, {Color(0, 0, 1, 0.9f), 1.0f}},
              {{0.0f, 0.5f}, {1.0f, 0.75f}});
    // At 0.625 the colour is 0.625 of the way from red to blue, while alpha is (0.625 - 0.5) /
    // 0.25 = 0.5 of the way between its own keys.
    struct Case { float t; Color expected; };
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 0}},   // clamped below
        {0.0f, {1, 0, 0, 0}},
        {0.25f, {0.75f, 0, 0.25f, 0}}, // before the first alpha key: first alpha holds
        {0.5f, {0.5f, 0, 0.5f, 0}},
        {0.625f, {0.375f, 0, 0.625f, 0.5f}},
        {0.75f, {0.25f, 0, 0.75f, 1}},
        {1.0f, {0, 0, 1, 1}},
        {3.0f, {0, 0, 1, 1}},    // clamped above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
    // NaN cannot be ordered against key times; it must give the colour of the gradient's start.
    ExpectColor(g.Evaluate(std::nanf("")), {1, 0, 0, 0});
}

TEST(Gradient, SetKeysSortsClampsAndKeepsTiesInOrder) {
    Gradient g;
    // Green and blue share a time, so only a stable sort keeps green first.
    g.SetKeys({{Color::green(), 0.8f}, {Color::red(), -0.5f}, {Color::blue(), 0.8f}}, {{0.5f, 2.0f}});
    ASSERT_EQ(g.colorKeys.size(), 3u);
    EXPECT_EQ(g.colorKeys[0].color, Color::red());
    EXPECT_EQ(g.colorKeys[0].time, 0.0f);
    EXPECT_EQ(g.colorKeys[1].color, Color::green());
    EXPECT_EQ(g.colorKeys[2].color, Color::blue());
    EXPECT_EQ(g.alphaKeys[0].time, 1.0f);
    // Equal times make a step: green is reached from the left, blue holds after it.
    ExpectColor(g.Evaluate(0.4f), {0.5f, 0.5f, 0, 0.5f});
    ExpectColor(g.Evaluate(0.9f), {0, 0, 1, 0.5f});
}

TEST(Gradient, UnsortedPublicKeysStillEvaluate) {
    Gradient g;
    // Writing the vectors directly bypasses the sorting in SetKeys, so Evaluate meets the later
    // key first.
    g.colorKeys = {{Color::blue(), 1.0f}, {Color::red(), 0.0f}};
    g.alphaKeys = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ExpectColor(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.75f});
}

TEST(Gradient, MissingKeysFallBackToOpaqueWhite) {
    Gradient g;
    g.SetKeys({}, {});
    ExpectColor(g.Evaluate(0.5f), Color::white());
    g.SetKeys({{Color::red(), 0.3f}}, {});
    ExpectColor(g.Evaluate(0.0f), Color::red());
    ExpectColor(g.Evaluate(1.0f), Color::red());
}

TEST(Gradient, SolidAndEquality) {
    Gradient a = Gradient::Solid({0.2f, 0.4f, 0.6f, 0.5f});
    ExpectColor(a.Evaluate(0.3f), {0.2f, 0.4f, 0.6f, 0.5f});
    Gradient b = Gradient::Solid({0.2f, 0.4f, 0.6f, 0.5f});
    EXPECT_EQ(a, b);
    // Equality looks at key times too, so moving one key is enough to break it.
    b.alphaKeys[1].time = 0.9f;
    EXPECT_NE(a, b);
    EXPECT_NE(Gradient(), a);
}
