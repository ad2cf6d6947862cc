#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/camera/CameraFixture.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

class CameraScriptZoomTest : public CameraFixture {
  public:
    // Two fingers `distance` pixels apart around the screen's centre: put down, or moved there.
    void Fingers(float distance, bool move) {
        const float cx = 640, cy = 400;
        if (move) {
            input.TouchMove(1, cx - distance / 2, cy);
            input.TouchMove(2, cx + distance / 2, cy);
        } else {
            input.TouchDown(1, cx - distance / 2, cy);
            input.TouchDown(2, cx + distance / 2, cy);
        }
    }
};

// Every way of zooming, pushed far past the scope: the camera never leaves [2, 5] and lands
// exactly on the bound.
struct BoundCase {
    std::string name;
    float start;
    std::function<void(CameraScriptZoomTest&, int frame)> input; // before each of 300 frames
    float bound;
};
class ZoomBounds : public CameraScriptZoomTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(ZoomBounds, CameraStaysInScopeAndLandsOnTheBound) {
    const BoundCase& c = GetParam();
    middle->orthographicSize = c.start;
    Begin(ToolFeature::Fill);
    for (int f = 0; f < 300; ++f) {
        c.input(*this, f);
        Step();
        ASSERT_GE(middle->orthographicSize, 2);
        ASSERT_LE(middle->orthographicSize, 5);
    }
    zoom->OnZoomInPressRelease();
    zoom->OnZoomOutPressRelease();
    for (int id : {1, 2}) // lifted where they are
        input.TouchUp(id, Engine::Input::GetTouch(id - 1).position.x,
                      Engine::Input::GetTouch(id - 1).position.y);
    Settle();
    EXPECT_EQ(CameraScriptZoom::currentOrthographicSize, c.bound);
    EXPECT_EQ(middle->orthographicSize, c.bound);
}

INSTANTIATE_TEST_SUITE_P(
    AllInputs, ZoomBounds,
    ::testing::Values(
        BoundCase{"ZoomInHeld", 5,
                  [](CameraScriptZoomTest& t, int f) {
                      if (f == 0) t.zoom->OnZoomInPress();
                  },
                  2},
        BoundCase{"ZoomOutHeld", 2,
                  [](CameraScriptZoomTest& t, int f) {
                      if (f == 0) t.zoom->OnZoomOutPress();
                  },
                  5},
        BoundCase{"WheelUp", 5, [](CameraScriptZoomTest& t, int) { t.input.Wheel(1); }, 2},
        BoundCase{"WheelDown", 2, [](CameraScriptZoomTest& t, int) { t.input.Wheel(-1); }, 5},
        BoundCase{"FingersApart", 5,
                  [](CameraScriptZoomTest& t, int f) { t.Fingers(100 + 10.0f * float(f), f > 0); }, 2},
        BoundCase{"FingersTogether", 2,
                  [](CameraScriptZoomTest& t, int f) { t.Fingers(3100 - 10.0f * float(f), f > 0); }, 5}),
    [](const auto& info) { return info.param.name; });

// One frame of each input from a target of 4: wheel and pinch act only over the drawing area, the
// buttons anywhere; the first frame of a pinch only takes its baseline.
struct StepCase {
    std::string name;
    bool overArea;
    bool wheelOn;
    std::function<void(CameraScriptZoomTest&)> input;
    float change;
};
class ZoomSteps : public CameraScriptZoomTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ZoomSteps, OneFrameMovesTheTargetBy) {
    const StepCase& c = GetParam();
    zoom->enableWheelZoom = c.wheelOn;
    Begin(ToolFeature::Fill);
    ZoomTo(4);
    Fingers(300, false);
    Step();
    EXPECT_EQ(CameraScriptZoom::currentOrthographicSize, 4) << "the baseline frame changes nothing";
    GameScriptManager::pointerInDrawArea = c.overArea;
    c.input(*this);
    Step();
    EXPECT_NEAR(CameraScriptZoom::currentOrthographicSize, 4 + c.change, 1e-4f);
}

constexpr float kDt = 1.0f / 60.0f;
INSTANTIATE_TEST_SUITE_P(
    EachInput, ZoomSteps,
    ::testing::Values(
        StepCase{"WheelNotchUp", true, true, [](CameraScriptZoomTest& t) { t.input.Wheel(1); }, -12 * kDt},
        StepCase{"WheelNotchDown", true, true, [](CameraScriptZoomTest& t) { t.input.Wheel(-1); }, 12 * kDt},
        StepCase{"WheelSwitchedOff", true, false, [](CameraScriptZoomTest& t) { t.input.Wheel(1); }, 0},
        StepCase{"WheelOutsideTheArea", false, true, [](CameraScriptZoomTest& t) { t.input.Wheel(1); }, 0},
        StepCase{"Fingers100PixelsCloser", true, true, [](CameraScriptZoomTest& t) { t.Fingers(200, true); },
                 1.0f},
        StepCase{"Fingers100PixelsApart", true, true, [](CameraScriptZoomTest& t) { t.Fingers(400, true); },
                 -1.0f},
        StepCase{"PinchOutsideTheArea", false, true, [](CameraScriptZoomTest& t) { t.Fingers(200, true); },
                 0},
        StepCase{"ZoomInButtonOutsideTheArea", false, true,
                 [](CameraScriptZoomTest& t) { t.zoom->OnZoomInPress(); }, -5 * kDt},
        StepCase{"ZoomOutButton", true, true, [](CameraScriptZoomTest& t) { t.zoom->OnZoomOutPress(); },
                 5 * kDt},
        StepCase{"BothButtonsZoomInWins", true, true,
                 [](CameraScriptZoomTest& t) {
                     t.zoom->OnZoomOutPress();
                     t.zoom->OnZoomInPress();
                 },
                 -5 * kDt}),
    [](const auto& info) { return info.param.name; });

// Reset eases back to the size at start; a start outside the scope settles at the nearer bound.
class ZoomReset : public CameraScriptZoomTest, public ::testing::WithParamInterface<float> {};

TEST_P(ZoomReset, EasesBackToTheStartingSizeWithinScope) {
    const float startSize = GetParam();
    middle->orthographicSize = startSize;
    Begin(ToolFeature::Fill);
    EXPECT_EQ(CameraScriptZoom::InitialOrthographicSize(), startSize);
    ZoomTo(2.5f);
    hub->ResetZoom();
    Step();
    EXPECT_GT(middle->orthographicSize, 2.5f) << "moving";
    EXPECT_LT(middle->orthographicSize, 3.0f) << "gradually";
    Settle();
    EXPECT_EQ(middle->orthographicSize, std::min(startSize, 5.0f));
}

INSTANTIATE_TEST_SUITE_P(StartSizes, ZoomReset, ::testing::Values(5.0f, 3.0f, 6.0f));

// The buttons pause the hand tool's panning while held; zoom-out also stops any other panning.
struct ButtonCase {
    ToolFeature feature;
    bool zoomIn;
    bool runningBefore;
    bool whileHeld;
    bool afterRelease;
};
class ZoomButtons : public CameraScriptZoomTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ZoomButtons, PauseAndRestoreTheDrag) {
    const ButtonCase& c = GetParam();
    Begin(c.feature);
    CameraScriptDrag::isRunning = c.runningBefore;
    c.zoomIn ? zoom->OnZoomInPress() : zoom->OnZoomOutPress();
    Step();
    EXPECT_EQ(CameraScriptDrag::isRunning, c.whileHeld);
    c.zoomIn ? zoom->OnZoomInPressRelease() : zoom->OnZoomOutPressRelease();
    Step();
    EXPECT_EQ(CameraScriptDrag::isRunning, c.afterRelease);
}

INSTANTIATE_TEST_SUITE_P(ToolsAndButtons, ZoomButtons,
                         ::testing::Values(ButtonCase{ToolFeature::Hand, true, true, false, true},
                                           ButtonCase{ToolFeature::Hand, false, true, false, true},
                                           ButtonCase{ToolFeature::Fill, true, true, true, true},
                                           ButtonCase{ToolFeature::Fill, true, false, false, false},
                                           ButtonCase{ToolFeature::Fill, false, true, false, false},
                                           ButtonCase{ToolFeature::Line, false, false, false, false}));

// Lifting one finger of a pinch ends it at once, also when the lifted finger has taken the
// pointer out of the drawing area; zoomStartedBefore waits for the drag.
class PinchEnd : public CameraScriptZoomTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PinchEnd, LiftingAFingerEndsThePinchWherever) {
    Begin(ToolFeature::Fill, true);
    Fingers(200, false);
    Step();
    EXPECT_TRUE(CameraScriptZoom::isCameraZooming);
    input.TouchUp(2, 740, 400);
    GameScriptManager::pointerInDrawArea = GetParam();
    Step(2);
    EXPECT_FALSE(CameraScriptZoom::isCameraZooming);
    EXPECT_TRUE(CameraScriptZoom::zoomStartedBefore);
}

INSTANTIATE_TEST_SUITE_P(PointerOverTheAreaOrNot, PinchEnd, ::testing::Bool());

// Settling: the camera lands exactly on the target with a last jump well below a pixel, and stops
// changing far sooner than an easing left to run until the floats stop moving.
TEST_F(CameraScriptZoomTest, EasingSettlesOntoTheTarget) {
    Begin(ToolFeature::Fill);
    auto moveTo = [this](float target, float settlePixels, float& lastJumpPixels) {
        zoom->settlePixels = settlePixels;
        CameraScriptZoom::currentOrthographicSize = target;
        int moving = 0;
        for (; moving < 2000; ++moving) {
            const float before = middle->orthographicSize;
            Step();
            if (middle->orthographicSize == before) break;
            if (middle->orthographicSize == target) lastJumpPixels = 640 * std::abs(target - before) / target;
        }
        return moving;
    };
    float inJump = 0, outJump = 0, unused = 0;
    const int settledIn = moveTo(2, 0.05f, inJump);
    EXPECT_EQ(middle->orthographicSize, 2);
    const int settled = settledIn + moveTo(5, 0.05f, outJump);
    EXPECT_EQ(middle->orthographicSize, 5);
    // The landing frame (its own easing step and the rest) moves the view's edge a fraction of a pixel.
    EXPECT_LT(inJump, 0.1f);
    EXPECT_LT(outJump, 0.1f);
    const int free = moveTo(2, 0, unused) + moveTo(5, 0, unused);
    EXPECT_LT(settled + 60, free) << settled << " moving frames with settling, " << free << " without";
}

// Missing scene references: nothing zooms, nothing crashes, the buttons still set their flags.
TEST_F(CameraScriptZoomTest, MissingCameraOrGameManager) {
    zoom->targetCamera = nullptr;
    Begin(ToolFeature::Hand);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "CameraScriptZoom: targetCamera is undefined; nothing zooms"));
    input.Wheel(1);
    Step(10);
    EXPECT_EQ(middle->orthographicSize, 5);

    zoom->gameManager = nullptr;
    CameraScriptDrag::isRunning = true;
    zoom->OnZoomInPress();
    EXPECT_TRUE(CameraScriptZoom::ZoomInPressed());
    EXPECT_TRUE(CameraScriptDrag::isRunning) << "without a game manager the tool reads as not the hand";
    zoom->OnZoomInPressRelease();
    EXPECT_FALSE(CameraScriptZoom::ZoomInPressed());
}

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
