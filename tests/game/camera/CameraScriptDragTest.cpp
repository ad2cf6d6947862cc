#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraFixture.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

using Engine::Vector2;

// The main camera shows 80 pixels per world unit, so at a zoom target of 4 one pixel of drag is
// 0.01 units in drag space.
class CameraScriptDragTest : public CameraFixture {
  public:
    const Vector2 centre{640, 400};

    // Presses `button` at `from`, moves by `by` in `steps` frames; the button stays down.
    void Press(Vector2 from, int button = 0) {
        input.MouseDown(from.x, from.y, button);
        Step();
    }
    Vector2 MoveBy(Vector2 from, Vector2 by, int steps) {
        for (int i = 1; i <= steps; ++i) {
            Vector2 p = from + by * (float(i) / float(steps));
            input.MouseMove(p.x, p.y);
            Step();
        }
        return from + by;
    }
    void Release(Vector2 at, int button = 0) {
        input.MouseUp(at.x, at.y, button);
        Step();
    }
};

// Limits at several zooms; a drag far past them stops the camera exactly on them.
struct LimitCase {
    float target;
    float aspect;
    float x, y;
};
class PanLimits : public CameraScriptDragTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PanLimits, FollowTheZoomTarget) {
    const LimitCase& c = GetParam();
    middle->SetAspect(c.aspect);
    Begin(ToolFeature::Hand);
    ZoomTo(c.target);
    EXPECT_NEAR(drag->XClamp().y, c.x, 1e-4f);
    EXPECT_NEAR(drag->XClamp().x, -c.x, 1e-4f);
    EXPECT_NEAR(drag->YClamp().y, c.y, 1e-4f);
    EXPECT_NEAR(drag->YClamp().x, -c.y, 1e-4f);

    for (Vector2 way : {Vector2{3000, 1800}, Vector2{-3000, -1800}}) {
        Press(centre);
        Vector2 end = MoveBy(centre, way, 10);
        Settle();
        // The picture follows the pointer: the camera goes the other way.
        EXPECT_FLOAT_EQ(MiddleAt().x, way.x > 0 ? drag->XClamp().x : drag->XClamp().y);
        EXPECT_FLOAT_EQ(MiddleAt().y, way.y > 0 ? drag->YClamp().x : drag->YClamp().y);
        Release(end);
        Settle();
        input.MouseMove(centre.x, centre.y);
        Step();
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, PanLimits,
                         ::testing::Values(LimitCase{5, 1.6f, 0, 0},
                                           LimitCase{4, 16.0f / 9.0f, 16.0f / 9.0f, 1},
                                           LimitCase{3, 1.6f, 3.2f, 2}, LimitCase{2, 1.6f, 4.8f, 3}));

TEST_F(CameraScriptDragTest, ReleaseCarriesTheLastStepOnAndGlidesThereAtHalfSpeed) {
    Begin(ToolFeature::Hand);
    ZoomTo(4);
    Press(centre);
    Vector2 end = MoveBy(centre, {40, 0}, 2); // the last step is 20 px = 0.2 units
    const float before = drag->CurrentTouchPosition().x;
    Release(end);
    EXPECT_NEAR(drag->CurrentTouchPosition().x - before, 1.0f, 1e-4f);
    EXPECT_EQ(drag->speed, drag->MaxSpeed() * 0.5f);
    const float x0 = MiddleAt().x;
    Step();
    EXPECT_NEAR(MiddleAt().x - x0, (-1.4f - x0) * 5.0f / 60.0f, 1e-4f) << "half of the full rate of 10";
    Settle();
    EXPECT_NEAR(MiddleAt().x, -1.4f, 1e-5f);
    EXPECT_EQ(MiddleAt().y, 0);

    // Held still before the release: nothing to carry on.
    Press(centre);
    end = MoveBy(centre, {-40, 0}, 2);
    Step(3);
    Release(end);
    Settle();
    EXPECT_NEAR(MiddleAt().x, -1.0f, 1e-5f);
}

// Settling: the glide after a release lands exactly where it heads, its last step well below a
// pixel, and stops far sooner than an easing left to run until the floats stop moving.
TEST_F(CameraScriptDragTest, TheGlideSettlesOntoItsTarget) {
    Begin(ToolFeature::Hand);
    ZoomTo(3);
    auto glide = [this](Vector2 by, float settlePixels, float& lastStepPixels) {
        drag->settlePixels = settlePixels;
        Press(centre);
        Release(MoveBy(centre, by, 3));
        int moving = 0;
        for (; moving < 3000; ++moving) {
            const Engine::Vector3 before = MiddleAt();
            Step();
            if (MiddleAt() == before) break;
            lastStepPixels = (MiddleAt() - before).Magnitude() * middle->PixelsPerUnit();
        }
        return moving;
    };
    float last = 0, unused = 0;
    const int settled = glide({-60, 20}, 0.05f, last);
    EXPECT_EQ(MiddleAt().x, drag->MirrorPosition().x) << "on the target";
    EXPECT_EQ(MiddleAt().y, drag->MirrorPosition().y);
    EXPECT_GT(MiddleAt().x, 0.5f);
    EXPECT_LT(last, 0.1f);
    const int free = glide({60, -20}, 0, unused);
    EXPECT_LT(settled + 60, free) << settled << " moving frames with settling, " << free << " without";
}

TEST_F(CameraScriptDragTest, PushingPastALimitReanchorsSoMovingBackLeavesItAtOnce) {
    Begin(ToolFeature::Hand);
    ZoomTo(4);
    Press(centre);
    Vector2 far = MoveBy(centre, {-1000, 0}, 10);
    Settle();
    EXPECT_EQ(MiddleAt().x, drag->XClamp().y);
    MoveBy(far, {20, 0}, 1);
    Step();
    EXPECT_LT(MiddleAt().x, drag->XClamp().y);
    Settle();
    EXPECT_NEAR(MiddleAt().x, drag->XClamp().y - 0.2f, 1e-4f);
}

TEST_F(CameraScriptDragTest, ZoomingOutPullsTheCameraBackInsideAtOnce) {
    Begin(ToolFeature::Hand);
    ZoomTo(3);
    Press(centre);
    Vector2 end = MoveBy(centre, {1000, 0}, 5);
    Release(end);
    Settle();
    EXPECT_EQ(MiddleAt().x, -3.2f);
    GameScriptManager::pointerInDrawArea = false; // the limits hold wherever the pointer is
    CameraScriptZoom::currentOrthographicSize = 4;
    Step();
    EXPECT_EQ(MiddleAt().x, -1.6f);
}

// A right-button drag pans with any tool; afterwards only the hand tool keeps panning on.
class RightDrag : public CameraScriptDragTest, public ::testing::WithParamInterface<ToolFeature> {};

TEST_P(RightDrag, PansAndLeavesPanningAsTheToolWants) {
    Begin(GetParam());
    ZoomTo(4);
    Press(centre, 1);
    EXPECT_TRUE(CameraScriptDrag::isRunning);
    Vector2 end = MoveBy(centre, {50, 0}, 5);
    Release(end, 1);
    Settle();
    EXPECT_LT(MiddleAt().x, -0.5f);
    EXPECT_EQ(CameraScriptDrag::isRunning, GetParam() == ToolFeature::Hand);
    const float x = MiddleAt().x;
    Press(centre);
    MoveBy(centre, {100, 0}, 5);
    Settle();
    EXPECT_EQ(MiddleAt().x != x, GetParam() == ToolFeature::Hand) << "left-button panning";
}

INSTANTIATE_TEST_SUITE_P(Tools, RightDrag,
                         ::testing::Values(ToolFeature::Hand, ToolFeature::Fill, ToolFeature::Line));

// A drag begins only over the drawing area, keeps following the pointer out of it, and ends on
// its release wherever that happens; afterwards the camera no longer follows the pointer.
struct ReleaseCase {
    std::string name;
    bool mobile;
    int button;
};
class ReleaseOutside : public CameraScriptDragTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseOutside, EndsTheDrag) {
    const ReleaseCase& c = GetParam();
    Begin(ToolFeature::Hand, c.mobile);
    ZoomTo(3);
    GameScriptManager::pointerInDrawArea = false;
    auto down = [&](Vector2 p) {
        c.mobile ? input.TouchDown(1, p.x, p.y) : input.MouseDown(p.x, p.y, c.button);
    };
    auto move = [&](Vector2 p) { c.mobile ? input.TouchMove(1, p.x, p.y) : input.MouseMove(p.x, p.y); };
    auto up = [&](Vector2 p) { c.mobile ? input.TouchUp(1, p.x, p.y) : input.MouseUp(p.x, p.y, c.button); };

    down(centre);
    Step();
    EXPECT_FALSE(CameraScriptDrag::touchBegan || drag->RightClickBegan()) << "no begin outside the area";
    up(centre);
    Step(2);

    GameScriptManager::pointerInDrawArea = true;
    down(centre);
    Step();
    EXPECT_TRUE(CameraScriptDrag::touchBegan);
    GameScriptManager::pointerInDrawArea = false; // out of the area, still held
    move(centre + Vector2{30, 0});
    Step();
    move(centre + Vector2{60, 0});
    Step();
    Settle();
    const float followed = MiddleAt().x;
    EXPECT_NEAR(followed, -60.0f / 80 * 3 / 5, 1e-4f) << "60 px at a target of 3";
    up(centre + Vector2{60, 0});
    Step();
    EXPECT_FALSE(CameraScriptDrag::touchBegan);
    EXPECT_FALSE(drag->RightClickBegan());
    Settle();
    const float glided = MiddleAt().x;
    if (!c.mobile) input.MouseMove(centre.x - 300, centre.y);
    Step(5);
    EXPECT_EQ(MiddleAt().x, glided) << "the camera follows a pointer with nothing held";
}

INSTANTIATE_TEST_SUITE_P(Pointers, ReleaseOutside,
                         ::testing::Values(ReleaseCase{"LeftButton", false, 0},
                                           ReleaseCase{"RightButton", false, 1},
                                           ReleaseCase{"Finger", true, 0}),
                         [](const auto& info) { return info.param.name; });

// A finger that went down elsewhere (a tool button) and slides onto the drawing has no anchor: it
// moves nothing until a drag begins.
TEST_F(CameraScriptDragTest, AFingerThatBeganElsewhereMovesNothing) {
    Begin(ToolFeature::Hand, true);
    ZoomTo(3);
    GameScriptManager::pointerInDrawArea = false;
    input.TouchDown(1, 60, 400);
    Step();
    GameScriptManager::pointerInDrawArea = true;
    for (float x : {200.0f, 400.0f, 600.0f}) {
        input.TouchMove(1, x, 400);
        Step();
    }
    Settle();
    EXPECT_EQ(MiddleAt().x, 0);
    EXPECT_EQ(MiddleAt().y, 0);
}

// The finger left on the screen after a pinch starts a fresh drag on its first move: the camera
// does not jump by what the finger travelled during the pinch.
TEST_F(CameraScriptDragTest, TheFingerLeftFromAPinchStartsAFreshDrag) {
    Begin(ToolFeature::Hand, true);
    ZoomTo(4);
    input.TouchDown(1, 640, 400);
    Step();
    input.TouchMove(1, 660, 400);
    Step();
    Settle();
    EXPECT_NEAR(MiddleAt().x, -0.2f, 1e-5f);

    input.TouchDown(2, 840, 400);
    Step();
    EXPECT_TRUE(CameraScriptZoom::isCameraZooming);
    input.TouchMove(1, 860, 400); // both travel 200 px; their distance, so the zoom, stays
    input.TouchMove(2, 1040, 400);
    Step();
    input.TouchUp(2, 1040, 400);
    Step(2); // a lifted finger still counts in the frame it ends
    EXPECT_FALSE(CameraScriptZoom::isCameraZooming);
    EXPECT_EQ(CameraScriptZoom::currentOrthographicSize, 4);
    Settle();
    EXPECT_NEAR(MiddleAt().x, -0.2f, 1e-5f);

    input.TouchMove(1, 890, 400); // the new anchor
    Step();
    EXPECT_FALSE(CameraScriptZoom::zoomStartedBefore);
    input.TouchMove(1, 920, 400);
    Step();
    Settle();
    EXPECT_NEAR(MiddleAt().x, -0.5f, 1e-5f);
}

// Missing cameras: nothing pans and nothing breaks.
struct GuardCase {
    std::string name;
    void (*breakIt)(CameraScriptDragTest&);
};
class DragGuards : public CameraScriptDragTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(DragGuards, NothingPans) {
    GetParam().breakIt(*this);
    Begin(ToolFeature::Hand);
    CameraScriptZoom::currentOrthographicSize = 3;
    Press(centre);
    Vector2 end = MoveBy(centre, {200, 100}, 5);
    Release(end);
    Step(30);
    EXPECT_EQ(MiddleAt().x, 0);
    EXPECT_EQ(MiddleAt().y, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Missing, DragGuards,
    ::testing::Values(
        GuardCase{"NoMainCamera", [](CameraScriptDragTest& t) { t.camera->gameObject()->tag = "Untagged"; }},
        GuardCase{"MainCameraOfSizeZero", [](CameraScriptDragTest& t) { t.camera->orthographicSize = 0; }},
        GuardCase{"NoTargetCamera", [](CameraScriptDragTest& t) { t.drag->targetCamera = nullptr; }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
