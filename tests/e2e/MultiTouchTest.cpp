// Touches end to end: SDL finger events pushed into SDL's queue, read by the app's SDL input
// backend, through the UI event system into the real "Game" scene. Two fingers pinch the drawing;
// one finger pans it with the hand tool; a second finger never fills or draws, whether the platform
// counts as mobile (the game reads touches) or not (the first finger drives the mouse).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/album/ShapesManager.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/Tool.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/shell/UIScriptEvents.h"
#include "tests/e2e/HeadlessApp.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

constexpr int kWidth = 1280, kHeight = 800;

class MultiTouchTest : public ::testing::TestWithParam<bool>, protected HeadlessApp {
  protected:
    SdlInput sdlInput;
    Camera* middle = nullptr;

    MultiTouchTest() : HeadlessApp(kWidth, kHeight) {}

    void SetUp() override {
        ASSERT_TRUE(device);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        Input::SetMobilePlatform(GetParam());
        ResetSingletons();
        Boot(false, &sdlInput);
        Open("Game", 3);
        middle = GameObject::Find("MiddleCamera")->GetComponent<Camera>();
    }

    void TearDown() override {
        Shutdown();
        Input::SetMobilePlatform(false);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    // Long frames while the camera eases to its end (the test stays short; the end is the same).
    void SettleCamera() {
        for (int i = 0; i < 200; ++i) {
            const float size = middle->orthographicSize;
            const Vector3 at = middle->transform()->position();
            engine->Step(1.0f / 10.0f);
            if (size == middle->orthographicSize && at == middle->transform()->position()) return;
        }
    }

    // A finger event at screen pixels (bottom-left origin), as a touch screen reports it.
    static void Finger(Uint32 type, int id, Vector2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / kWidth;
        e.tfinger.y = 1 - at.y / kHeight;
        e.tfinger.pressure = 1;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Down(int id, Vector2 at) { Finger(SDL_FINGERDOWN, id, at); }
    void Move(int id, Vector2 at) { Finger(SDL_FINGERMOTION, id, at); }
    void Up(int id, Vector2 at) { Finger(SDL_FINGERUP, id, at); }
    void Tap(Vector2 at) {
        Down(9, at);
        Frames(1);
        Up(9, at);
        Frames(2);
    }

    // Strokes on the picture shown.
    static int Strokes() {
        int n = 0;
        for (Transform* child : AreaScript::Current()->transform()->Children())
            n += child->gameObject()->name == "Line" && child->gameObject()->activeSelf();
        return n;
    }

    static Vector2 CentreOf(const std::string& name) {
        Vector3 corners[4];
        GameObject::Find(name)->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        Vector3 s = Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        return {s.x, s.y};
    }

    // A screen point well inside the first picture's wall, and that part.
    SoShapeScriptPart* Wall(Vector2& screen) const {
        GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
        auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
        auto hits = [&](Vector2 s) {
            Vector3 w = middle->ScreenToWorldPoint({s.x, s.y, 0});
            Collider2D* c = Physics2D::OverlapPoint({w.x, w.y});
            return c && c->gameObject() == wall->gameObject();
        };
        for (float y = 100; y < 700; y += 4)
            for (float x = 300; x < 1000; x += 4)
                if (hits({x, y}) && hits({x - 24, y}) && hits({x + 24, y}) && hits({x, y - 24}) &&
                    hits({x, y + 24})) {
                    screen = {x, y};
                    return wall;
                }
        return wall;
    }
};

TEST_P(MultiTouchTest, TwoFingersPinchTheDrawing) {
    const Vector2 a{500, 400}, b{700, 400};
    Down(1, a);
    Down(2, b);
    Frames(2);
    EXPECT_TRUE(CameraScriptZoom::isCameraZooming);
    Move(1, a - Vector2{50, 0});
    Move(2, b + Vector2{50, 0});
    Frames(1);
    EXPECT_NEAR(CameraScriptZoom::currentOrthographicSize, 4.0f, 1e-4f) << "100 px apart: 1.0 closer";
    Up(2, b + Vector2{50, 0});
    Frames(2);
    EXPECT_FALSE(CameraScriptZoom::isCameraZooming);
    EXPECT_TRUE(GameScriptManager::pointerInDrawArea) << "the other finger is still on the drawing";
    Up(1, a - Vector2{50, 0});
    Frames(2);
    EXPECT_FALSE(GameScriptManager::pointerInDrawArea);
    SettleCamera();
    EXPECT_EQ(middle->orthographicSize, 4);
}

TEST_P(MultiTouchTest, OneFingerPansWithTheHandTool) {
    Tap(CentreOf("Hand"));
    ASSERT_TRUE(CameraScriptDrag::isRunning);
    CameraScriptZoom::currentOrthographicSize = 4;
    SettleCamera();
    const Vector2 from{600, 400};
    Down(1, from);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
        Move(1, from + Vector2{10.0f * float(i), 0});
        Frames(1);
    }
    Frames(30); // held still, then lifted
    Up(1, from + Vector2{80, 0});
    Frames(1);
    SettleCamera();
    // 80 px at a zoom of 4 is 0.8 units. A touch's last step is its last movement, so after a
    // rest the release still carries on its last 10 px five times; the mouse rests in place.
    EXPECT_NEAR(middle->transform()->position().x, GetParam() ? -1.3f : -0.8f, 1e-4f);
}

// A second finger never reaches a feature: neither a tap with the fill bucket nor a stroke with
// the crayon, while the first finger rests on the tool bar's panel.
TEST_P(MultiTouchTest, ASecondFingerNeverFillsOrDraws) {
    Vector2 onWall;
    SoShapeScriptPart* wall = Wall(onWall);
    ASSERT_TRUE(wall);
    const Color white = wall->targetColor;
    const Vector2 panel{64, 40};

    Down(1, panel);
    Frames(1);
    Down(2, onWall);
    Frames(1);
    Up(2, onWall);
    Frames(2);
    EXPECT_EQ(wall->targetColor, white) << "the second finger filled";
    Up(1, panel);
    Frames(2);

    Tap(CentreOf("Crayon"));
    ASSERT_EQ(FindObjectOfType<GameScriptManager>()->currentTool->feature, ToolFeature::Line);
    Down(1, panel);
    Frames(1);
    Down(2, onWall);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Move(2, onWall + Vector2{12.0f * float(i), 5.0f * float(i)});
        Frames(1);
    }
    Up(2, onWall + Vector2{72, 30});
    Frames(2);
    Up(1, panel);
    Frames(2);
    EXPECT_EQ(Strokes(), 0) << "the second finger drew";

    // The same stroke with one finger draws: the setup can draw at all.
    Down(1, onWall);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        Move(1, onWall + Vector2{12.0f * float(i), 5.0f * float(i)});
        Frames(1);
    }
    Up(1, onWall + Vector2{72, 30});
    Frames(2);
    EXPECT_EQ(Strokes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Platforms, MultiTouchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mobile" : "Desktop"; });

} // namespace
} // namespace Korvane::Crellune::Logic
