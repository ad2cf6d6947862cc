/*
 * Checks which renderers are candidates for drawing and in what order, without a device or a
 * rendered frame. Both tests run a bare Runtime and build sprites with the shared helpers, then
 * ask the static functions of Renderer. The sorting layers are shared by the whole process, so the
 * ordering test resets them before and after its work.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {
bool Registered(const Renderer* r) {
    auto& all = Renderer::ActiveRenderers();
    return std::find(all.begin(), all.end(), r) != all.end();
}
} // namespace

TEST(Renderer, DrawingOrderIsLayerThenOrderThenCreation) {
    ScriptedInput input;
    Runtime engine{&input};
    SortingLayer::ResetForTests();
    int back = SortingLayer::Add("Background");
    int front = SortingLayer::Add("Front");
    // Adding a known name gives back its existing id instead of a second layer.
    EXPECT_EQ(SortingLayer::Add("Background"), back);
    EXPECT_EQ(SortingLayer::NameToID("Nope"), -1);
    EXPECT_LT(SortingLayer::GetLayerValueFromID(0), SortingLayer::GetLayerValueFromID(front));

    auto tex = Texture2D::Create(4, 4);
    auto* a = MakeSprite(tex, {}, Color::white(), 100);
    auto* b = MakeSprite(tex, {}, Color::white(), -5);
    auto* c = MakeSprite(tex, {}, Color::white(), -5);
    EXPECT_TRUE(Renderer::DrawsBefore(*b, *a));  // order
    EXPECT_TRUE(Renderer::DrawsBefore(*b, *c));  // tie: created first
    EXPECT_FALSE(Renderer::DrawsBefore(*c, *b));
    a->SetSortingLayerName("Background");
    b->SetSortingLayerName("Front");
    EXPECT_TRUE(Renderer::DrawsBefore(*c, *a));  // Default below Background whatever the order
    // Here the layer decides against the order: a has order 100 and b has -5, yet a is drawn
    // first.
    EXPECT_TRUE(Renderer::DrawsBefore(*a, *b));
    EXPECT_EQ(b->sortingLayerName(), "Front");
    LogCapture log;
    // An unknown name leaves the layer as it was and logs one line.
    b->SetSortingLayerName("Missing");
    EXPECT_EQ(b->sortingLayerName(), "Front");
    EXPECT_EQ(log.Lines().size(), 1u);
    // 32-bit orders compare as such.
    a->SetSortingLayerName("Default");
    // Both sprites are back on one layer, so the order decides. Comparing by subtraction would
    // overflow with these extremes.
    a->sortingOrder = 2147483647;
    c->sortingOrder = -2147483647 - 1;
    EXPECT_TRUE(Renderer::DrawsBefore(*c, *a));
    SortingLayer::ResetForTests();
}

TEST(Renderer, ActiveRenderersFollowEnabledActiveAndDestroyed) {
    ScriptedInput input;
    Runtime engine{&input};
    auto* sr = MakeSprite(Texture2D::Create(4, 4), {}, Color::white());
    EXPECT_TRUE(Registered(sr));
    sr->SetEnabled(false);
    EXPECT_FALSE(Registered(sr));
    sr->SetEnabled(true);
    // The component was enabled again first, so only the inactive object can keep it off the list.
    sr->gameObject()->SetActive(false);
    EXPECT_FALSE(Registered(sr));
    sr->gameObject()->SetActive(true);
    EXPECT_TRUE(Registered(sr));

    GameObject* tmpl = GameObject::CreateTemplate("Stamp");
    auto* t = tmpl->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(Registered(t)); // templates are never drawn
    auto* copy = Instantiate(t);
    EXPECT_TRUE(Registered(copy));
    EXPECT_GT(copy->CreationSerial(), sr->CreationSerial()); // a copy counts as created now

    // The count is compared because copy must not be used once its object is destroyed; the list
    // shrinks without an engine step.
    size_t before = Renderer::ActiveRenderers().size();
    DestroyImmediate(copy->gameObject());
    EXPECT_EQ(Renderer::ActiveRenderers().size(), before - 1);
}
