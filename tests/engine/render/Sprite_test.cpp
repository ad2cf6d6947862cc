/*
 * Checks how a sprite turns a texture rect, a pivot and a pixel density into local units, and how
 * it repairs bad arguments.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Korvane::Engine;

TEST(Sprite, PivotAndPixelsPerUnitPlaceTheRectAroundTheLocalOrigin) {
    auto tex = Texture2D::Create(64, 32);
    auto s = Sprite::Create(tex, Rect(8, 4, 40, 20), {0.25f, 0.5f}, 20);
    EXPECT_EQ(s->size(), Vector2(2, 1));
    // 40 x 20 pixels at 20 per unit are 2 x 1 units; the pivot lies 0.25 * 2 = 0.5 from the left.
    EXPECT_EQ(s->localRect(), Rect(-0.5f, -0.5f, 2, 1));
    EXPECT_EQ(s->pivotPixels(), Vector2(10, 10));
    struct Case {
        Vector2 local, texel;
    } cases[] = {
        {{0, 0}, {18, 14}},         // the pivot: 10 px from the rect's left, 10 px up from its bottom
        {{-0.5f, -0.5f}, {8, 24}},  // bottom-left corner of the rect (texture rows grow downwards)
        {{1.5f, 0.5f}, {48, 4}},    // top-right corner
    };
    for (auto& c : cases) EXPECT_EQ(s->LocalToTexturePixel(c.local), c.texel);
}

TEST(Sprite, BadArgumentsAreLoggedAndFixed) {
    LogCapture log;
    auto tex = Texture2D::Create(10, 10);
    auto s = Sprite::Create(tex, Rect(5, 5, 20, 20), {0.5f, 0.5f}, 0);
    // The rect would reach 25 and is cut at the texture's edge, 10; a density of 0 becomes 100.
    // Each repair logs a line.
    EXPECT_EQ(s->rect(), Rect(5, 5, 5, 5));
    EXPECT_EQ(s->pixelsPerUnit(), 100);
    EXPECT_EQ(log.Lines().size(), 2u);
    auto empty = Sprite::Create(nullptr);
    EXPECT_EQ(empty->rect(), Rect());
    EXPECT_EQ(Sprite::Create(tex)->rect(), Rect(0, 0, 10, 10));
}
