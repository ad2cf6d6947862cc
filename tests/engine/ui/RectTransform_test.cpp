#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"

using namespace UiTestKit;

namespace {

Rect WorldBox(RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void ExpectBox(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public UiFixture {
protected:
    // canvas 800 x 600 -> panel stretched with corner offsets -> badge at the panel's top-right
    // corner -> strip stretched over the middle half of the badge.
    void SetUp() override {
        canvas = MakeCanvas();
        panel = CreateUIObject("Panel", canvas->transform());
        panel->SetAnchors({0, 0}, {1, 1});
        panel->SetOffsetMin({10, 20});
        panel->SetOffsetMax({-30, -40});
        badge = CreateUIObject("Badge", panel->transform());
        badge->SetAnchors({1, 1}, {1, 1});
        badge->SetPivot({1, 1});
        badge->SetSizeDelta({100, 50});
        badge->SetAnchoredPosition({-5, -5});
        strip = CreateUIObject("Strip", badge->transform());
        strip->SetAnchors({0.25f, 0}, {0.75f, 1});
        strip->SetPivot({0, 0.5f});
        strip->SetSizeDelta({-10, 0});
        strip->SetAnchoredPosition({3, 0});
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* badge = nullptr;
    RectTransform* strip = nullptr;
};

TEST_F(RectTransformTest, NestedAnchorsAndPivotsGiveTheirRectangles) {
    ExpectBox(WorldBox(canvas->rectTransform()), {0, 0, 800, 600});
    ExpectBox(WorldBox(panel), {10, 20, 760, 540});
    ExpectBox(WorldBox(badge), {665, 505, 100, 50});
    // Anchor box 25..75 of the badge's 100 width, 10 narrower, pivot on its left edge, 3 right.
    ExpectBox(WorldBox(strip), {693, 505, 40, 50});
    ExpectBox(strip->rect(), {0, -25, 40, 50});
    ExpectNear(panel->offsetMin(), {10, 20});
    ExpectNear(panel->offsetMax(), {-30, -40});
    ExpectNear(panel->sizeDelta(), {-40, -60});
    // The Transform is where the pivot is: world positions need no UI knowledge.
    ExpectNear(Vector2(badge->transform()->position()), {765, 555});
}

TEST_F(RectTransformTest, ScaleAppliesAboutThePivotAndCarriesToChildren) {
    panel->transform()->localScale = {0.5f, 0.5f, 1};
    // Panel pivot (centre) at (390, 290); everything below shrinks towards it.
    ExpectBox(WorldBox(panel), {200, 155, 380, 270});
    ExpectBox(WorldBox(badge), {390 + (665 - 390) * 0.5f, 290 + (505 - 290) * 0.5f, 50, 25});
    ExpectBox(WorldBox(strip), {390 + (693 - 390) * 0.5f, 290 + (505 - 290) * 0.5f, 20, 25});
}

TEST_F(RectTransformTest, ResizingAParentReplacesItsChildrenAtOnce) {
    panel->SetOffsetMax({-130, -140});
    // The badge stays 5 units inside the panel's moved top-right corner, without a frame.
    ExpectNear(Vector2(badge->transform()->position()), {665, 455});
    ExpectBox(WorldBox(strip), {593, 405, 40, 50});
    badge->SetSizeDelta({200, 50});
    ExpectBox(WorldBox(strip), {565 - 100 + 50 + 3, 405, 90, 50});
}

TEST_F(RectTransformTest, OutsideMovesAndNewParentsAreTakenOver) {
    // Moving the Transform directly is a new anchored position.
    badge->transform()->SetPosition({700, 500, 0});
    ExpectNear(badge->anchoredPosition(), {700 - 770, 500 - 560});
    // A new parent without keeping the world position keeps the anchored position (the badge
    // follows its new parent's top-right corner) once the UI's pass has run.
    RectTransform* other = MakeRect("Other", canvas->transform(), 100, 100, 200, 100);
    badge->transform()->SetParent(other->transform(), false);
    Canvas::ForceUpdateCanvases();
    ExpectNear(Vector2(badge->transform()->position()), {300 - 70, 200 - 60});
    ExpectNear(badge->anchoredPosition(), {-70, -60});
    EXPECT_NEAR(badge->anchoredPosition3D().z, 0, 1e-6f);
    badge->SetAnchoredPosition3D({1, 2, 7});
    EXPECT_FLOAT_EQ(badge->transform()->localPosition->z, 7);
}

// SetSize keeps the pivot where it is by moving both corner offsets.
TEST_F(RectTransformTest, ResizingThroughCornerOffsetsKeepsThePivotPoint) {
    struct Case {
        Vector2 pivot;
        Rect expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {665 - 50, 505 - 25, 200, 100}}, // grows equally on all sides
        {{0, 0}, {665, 505, 200, 100}},                 // lower-left corner stays put
        {{1, 1}, {665 - 100, 505 - 50, 200, 100}},      // upper-right corner stays put
    };
    for (const Case& c : cases) {
        RectTransform* rt = MakeRect("Sized", panel->transform(), 0, 0, 100, 50);
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition({-105 + 100 * c.pivot.x, -55 + 50 * c.pivot.y});
        ExpectBox(WorldBox(rt), {665, 505, 100, 50});
        Vector2 delta = Vector2{200, 100} - rt->size();
        rt->SetOffsetMin(rt->offsetMin() - Vector2{delta.x * c.pivot.x, delta.y * c.pivot.y});
        rt->SetOffsetMax(rt->offsetMax() + Vector2{delta.x * (1 - c.pivot.x), delta.y * (1 - c.pivot.y)});
        ExpectBox(WorldBox(rt), c.expected);
    }
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndParentEdgeInsets) {
    strip->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
    EXPECT_NEAR(strip->size().x, 80, 1e-4f);
    EXPECT_NEAR(strip->sizeDelta().x, 30, 1e-4f); // anchor box is 50 wide
    strip->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 20);
    strip->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 30);
    ExpectBox(WorldBox(strip), {765 - 5 - 30, 555 - 10 - 20, 30, 20});
}

TEST_F(RectTransformTest, CopiesKeepTheirLayout) {
    GameObject* copy = Instantiate(badge->gameObject(), panel->transform(), false);
    auto* rt = copy->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    ExpectBox(WorldBox(rt), {665, 505, 100, 50});
    auto* copiedStrip = copy->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    ExpectBox(WorldBox(copiedStrip), {693, 505, 40, 50});
}

// One layout authored for 1280 x 800 stays on screen, whole and readable, at the extremes.
TEST_F(RectTransformTest, ScalerKeepsALayoutSaneAcrossScreens) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 800};
    scaler->matchWidthOrHeight = 0.5f;
    // A bottom bar of tool buttons across the width, 100 units high.
    RectTransform* bar = CreateUIObject("Bar", canvas->transform());
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({0, 100});
    struct Case {
        int w, h;
        float factor;
    };
    const Case cases[] = {{1280, 800, 1}, {1024, 600, 0.7745967f}, {2560, 1600, 2}, {800, 600, 0.6846532f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f) << c.w << "x" << c.h;
        ExpectBox(WorldBox(canvas->rectTransform()), {0, 0, float(c.w), float(c.h)});
        ExpectBox(WorldBox(bar), {0, 0, float(c.w), 100 * c.factor});
    }
}

} // namespace
