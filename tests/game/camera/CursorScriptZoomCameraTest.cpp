#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraFixture.h"
#include "game/camera/CursorScriptZoomCamera.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class CursorScriptZoomCameraTest : public CameraFixture {
  public:
    CursorScriptZoomCamera* lens = nullptr;

    void SetUp() override {
        CameraFixture::SetUp();
        Engine::GameObject* o = Engine::GameObject::Create("CursorZoomCamera");
        o->transform()->localPosition = {0, 0, -10};
        o->AddComponent<Engine::Camera>()->orthographicSize = 1; // its pixels say when the easing lands
        lens = o->AddComponent<CursorScriptZoomCamera>();
    }
    Vector3 LensAt() const { return lens->transform()->position(); }
    // Starts everything, then holds the cursor at `at` (the manager would move it to the pointer).
    void Place(Vector2 at) {
        Begin(ToolFeature::Line);
        input.MouseMove(ScreenOf(at.x, at.y).x, ScreenOf(at.x, at.y).y);
    }
};

// The target is the world point under the cursor as the zoomed and panned drawing camera shows it.
struct TargetCase {
    float middleSize;
    Vector2 middleAt;
    Vector2 cursor;
    Vector2 target;
};
class LensTarget : public CursorScriptZoomCameraTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(LensTarget, FollowsTheCursorIntoTheDrawingCamerasFrame) {
    const TargetCase& c = GetParam();
    middle->orthographicSize = c.middleSize;
    middle->transform()->localPosition = {c.middleAt.x, c.middleAt.y, -10};
    zoom->targetCamera = nullptr; // keep the drawing camera where the case puts it
    drag->targetCamera = nullptr;
    Place(c.cursor);
    Step(400);
    EXPECT_NEAR(lens->NewPosition().x, c.target.x, 1e-4f);
    EXPECT_NEAR(lens->NewPosition().y, c.target.y, 1e-4f);
    EXPECT_EQ(LensAt(), Vector3(c.target.x, c.target.y, -10)) << "settled onto it, z kept";
}

INSTANTIATE_TEST_SUITE_P(Cameras, LensTarget,
                         ::testing::Values(TargetCase{5, {0, 0}, {1, 2}, {1, 2}},
                                           TargetCase{2.5f, {1, 0}, {2, 2}, {2, 1}},
                                           TargetCase{2, {-1.5f, 0.5f}, {-5, 2.5f}, {-3.5f, 1.5f}}));

TEST_F(CursorScriptZoomCameraTest, EasesASixthOfTheWayPerFrameAndJumpsOnLongFrames) {
    Place({3, 0});
    Step();
    // The first frame moved the cursor; from here on, each 1/60 s frame covers 10/60 of the rest.
    float x = LensAt().x;
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_NEAR(LensAt().x, x + (3 - x) / 6, 1e-5f);
        x = LensAt().x;
    }
    input.MouseMove(ScreenOf(-2, 1).x, ScreenOf(-2, 1).y);
    Step(); // the cursor moves there
    engine.Step(0.2f);
    EXPECT_EQ(LensAt(), Vector3(-2, 1, -10));
}

// Settling: the lens lands exactly on the point under the cursor, its last step well below one of
// its pixels, and stops sooner than an easing left to run until the floats stop moving.
TEST_F(CursorScriptZoomCameraTest, SettlesOntoTheTarget) {
    Place({0, 0});
    Step(2);
    const Engine::Camera* camera = lens->GetComponent<Engine::Camera>();
    auto follow = [&](Vector2 to, float settlePixels, float& lastStepPixels) {
        lens->settlePixels = settlePixels;
        input.MouseMove(ScreenOf(to.x, to.y).x, ScreenOf(to.x, to.y).y);
        Step(); // the cursor moves there
        int moving = 0;
        for (; moving < 3000; ++moving) {
            const Vector3 before = LensAt();
            Step();
            if (LensAt() == before) break;
            lastStepPixels = (LensAt() - before).Magnitude() * camera->PixelsPerUnit();
        }
        return moving;
    };
    float last = 0, unused = 0;
    const int settled = follow({3, -2}, 0.05f, last);
    EXPECT_EQ(LensAt(), Vector3(3, -2, -10)) << "on the target";
    EXPECT_LT(last, 0.1f);
    const int free = follow({-3, 2}, 0, unused);
    EXPECT_LT(settled + 20, free) << settled << " moving frames with settling, " << free << " without";
}

// Without its partners, or with a main camera of size 0, the lens stays where it is.
struct MissingCase {
    std::string name;
    void (*breakIt)(CursorScriptZoomCameraTest&);
    bool logged;
};
class LensGuards : public CursorScriptZoomCameraTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(LensGuards, StaysPut) {
    GetParam().breakIt(*this);
    Place({3, 2});
    Step(30);
    EXPECT_EQ(LensAt(), Vector3(0, 0, -10));
    EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "the magnifier stays put"), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Partners, LensGuards,
    ::testing::Values(
        MissingCase{"NoCursor", [](CursorScriptZoomCameraTest& t) { t.cursor->name = "Pointer"; }, true},
        MissingCase{"NoMiddleCamera",
                    [](CursorScriptZoomCameraTest& t) { t.middle->gameObject()->name = "Other"; }, true},
        MissingCase{"NoMainCamera",
                    [](CursorScriptZoomCameraTest& t) { t.camera->gameObject()->name = "Other"; }, true},
        MissingCase{"MainCameraOfSizeZero",
                    [](CursorScriptZoomCameraTest& t) { t.camera->orthographicSize = 0; }, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
