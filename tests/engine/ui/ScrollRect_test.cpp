#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace UiTestKit;

namespace {

std::vector<std::string> journal;

// A 600 x 400 horizontal scroll view at (100, 100) whose 2400 wide content starts at its left edge.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        journal.clear();
        canvas = MakeCanvas();
        UI::Image* view = MakeImage("Scroll View", canvas->transform(), 100, 100, 600, 400, Color::clear());
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = CreateUIObject("Content", view->transform());
        content->SetAnchors({0, 1}, {0, 1});
        content->SetPivot({0, 1});
        content->SetSizeDelta({2400, 400});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->vertical = false;
        Frame();
    }
    float X() { return content->anchoredPosition().x; }
    // Drags from x = 600 left by `step` pixels a frame, releasing in the last frame.
    void Fling(int frames, float step) {
        float x = 600;
        input.MouseDown(x, 300);
        Frame();
        for (int i = 0; i < frames; ++i) {
            x -= step;
            input.MouseMove(x, 300);
            if (i == frames - 1) input.MouseUp(x, 300);
            Frame();
        }
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, AFlingGlidesOnWithInertiaAndStopMovementHaltsIt) {
    Fling(6, 40);
    float released = X();
    EXPECT_LT(released, -150); // followed the finger (the first 40 px were the drag threshold)
    float speed = scroll->velocity().x;
    EXPECT_LT(speed, -500);
    std::vector<float> xs{released};
    for (int i = 0; i < 10; ++i) {
        Frame();
        xs.push_back(X());
    }
    for (size_t i = 1; i < xs.size(); ++i) {
        float step = xs[i] - xs[i - 1];
        EXPECT_LT(step, 0) << "still gliding left at frame " << i;
        if (i > 1) {
            EXPECT_LT(std::fabs(step), std::fabs(xs[i - 1] - xs[i - 2])) << "slowing down at frame " << i;
        }
    }
    // decelerationRate 0.135: about 0.135^(10/60) of the speed is left after ten frames.
    EXPECT_NEAR(scroll->velocity().x, speed * std::pow(0.135f, 10.0f / 60.0f), std::fabs(speed) * 0.01f);

    scroll->StopMovement();
    EXPECT_EQ(scroll->velocity(), Vector2{});
    float stopped = X();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(X(), stopped);
}

TEST_F(ScrollRectTest, WithoutInertiaTheContentStopsOnRelease) {
    scroll->inertia = false;
    Fling(6, 40);
    float released = X();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(X(), released);
}

TEST_F(ScrollRectTest, ElasticEndsGiveWayAndSpringBack) {
    // Dragging right past the start moves the content less than the pointer.
    input.MouseDown(200, 300);
    Frame();
    input.MouseMove(220, 300); // past the threshold: the drag starts here
    Frame();
    input.MouseMove(420, 300);
    input.MouseUp(420, 300);
    Frame();
    float stretched = X();
    EXPECT_GT(stretched, 0);
    EXPECT_LT(stretched, 200);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(X(), 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedNeverPassesTheEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Fling(10, -60); // to the right, towards before the start
    EXPECT_FLOAT_EQ(X(), 0);
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(X(), -1800, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-5f);
    Fling(10, 80); // further left than the end
    EXPECT_NEAR(X(), -1800, 1e-3f);
}

TEST_F(ScrollRectTest, DragBeginAndEndReachListenersBesideTheScrollView) {
    auto* trigger = scroll->gameObject()->AddComponent<EventTrigger>();
    Ref<ScrollRect> view(scroll);
    trigger->Get(EventTriggerType::BeginDrag).AddListener([](PointerEventData&) { journal.push_back("begin"); });
    trigger->Get(EventTriggerType::EndDrag).AddListener([view](PointerEventData&) {
        // A pager reads the fling speed at the end of the drag, then takes over.
        journal.push_back(view->velocity().x < -350 ? "end fast left" : "end slow");
        view->StopMovement();
    });
    Fling(6, 40);
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "end fast left"}));
    float released = X();
    Frame();
    EXPECT_FLOAT_EQ(X(), released);
}

TEST_F(ScrollRectTest, DraggingOverAButtonScrollsInsteadOfClicking) {
    Button* item = MakeButton("Item", content->transform(), 400, 100, 200, 200);
    item->onClick.AddListener([] { journal.push_back("click"); });
    Fling(6, 40);
    EXPECT_TRUE(journal.empty());
    EXPECT_LT(X(), -150);
    // A plain tap on it still clicks it.
    scroll->StopMovement();
    Vector3 c[4];
    item->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
    input.Click((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"click"}));
}

TEST_F(ScrollRectTest, ContentOutsideTheMaskIsNotHit) {
    Button* far = MakeButton("Far", content->transform(), 1000, 100, 200, 200);
    far->onClick.AddListener([] { journal.push_back("far"); });
    // The button lies at screen x 1100..1300 (off the view); move it to just right of the view.
    content->SetAnchoredPosition({-350, 0}); // now at 750..950: right of the 100..700 view
    input.Click(760, 300);
    Frame();
    EXPECT_TRUE(journal.empty());
    content->SetAnchoredPosition({-500, 0}); // 600..800: partly inside
    input.Click(650, 300);
    input.Click(750, 300);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"far"}));
}

} // namespace
