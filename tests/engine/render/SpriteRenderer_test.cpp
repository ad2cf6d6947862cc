/*
 * Follows points from world space through the transform, the pivot and mirroring to texture
 * pixels, and checks the world bounds that result from the same chain. No device is needed, since
 * nothing is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

TEST(SpriteRenderer, WorldPointsMapToTexturePixelsThroughTransformAndMirroring) {
    ScriptedInput input;
    Runtime engine{&input};
    auto tex = Texture2D::Create(40, 20);
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->localScale = {2, 2, 1};
    GameObject* go = GameObject::Create("part", parent->transform());
    // The parent's scale applies to this offset too: 10 + 2 * 1 puts the pivot at world x = 12, y
    // = 2.
    go->transform()->localPosition = {1, 1, 0};
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0}, 10); // local (0,0)..(4,2); world (12,2)..(20,6)
    Vector2 texel;
    ASSERT_TRUE(sr->WorldToTexturePixel({13, 5, 0}, texel)); // local (0.5, 1.5)
    EXPECT_NEAR(texel.x, 5, 1e-4);
    // Rows count from the top: 1.5 units are 15 pixels up from the bottom, and 20 - 15 = 5.
    EXPECT_NEAR(texel.y, 5, 1e-4);
    EXPECT_FALSE(sr->WorldToTexturePixel({11, 5, 0}, texel)); // left of the sprite
    Bounds b = sr->bounds();
    EXPECT_NEAR(b.min().x, 12, 1e-4);
    EXPECT_NEAR(b.max().y, 6, 1e-4);

    sr->flipX = true; // mirrored about the pivot: now world (4,2)..(12,6), texture reversed
    EXPECT_FALSE(sr->WorldToTexturePixel({13, 5, 0}, texel));
    ASSERT_TRUE(sr->WorldToTexturePixel({11, 5, 0}, texel)); // local (-0.5, 1.5)
    EXPECT_NEAR(texel.x, 5, 1e-4);
    sr->sprite = nullptr;
    // Without a sprite there is nothing to hit, and the bounds shrink to zero size.
    EXPECT_FALSE(sr->WorldToTexturePixel({11, 5, 0}, texel));
    EXPECT_EQ(sr->bounds().size(), Vector3());
}

TEST(SpriteRenderer, BoundsFollowRotation) {
    ScriptedInput input;
    Runtime engine{&input};
    auto* sr = MakeSprite(Texture2D::Create(20, 10), {0, 0, 0}, Color::white(), 0, 10); // 2 x 1 units
    sr->transform()->SetLocalEulerAngles({0, 0, 90});
    Vector3 size = sr->bounds().size();
    // A quarter turn swaps the sides of the enclosing box.
    EXPECT_NEAR(size.x, 1, 1e-4);
    EXPECT_NEAR(size.y, 2, 1e-4);
}
