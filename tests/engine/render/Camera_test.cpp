#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Camera, ScreenAndWorldPointsUseABottomLeftOriginAndInvertEachOther) {
    ScriptedInput input;
    Runtime engine{&input};
    Screen::SetSize(200, 100);
    Camera* cam = MakeCamera(5);
    cam->transform()->localPosition = {3, -1, -10};
    // Half height 5, aspect 2: the view spans x -7..13, y -6..4.
    struct Case {
        Vector3 screen, world;
    } cases[] = {
        {{0, 0, 0}, {-7, -6, -10}},
        {{200, 100, 0}, {13, 4, -10}},
        {{100, 50, 10}, {3, -1, 0}}, // z: distance in front of the camera
        {{150, 25, 0}, {8, -3.5f, -10}},
    };
    for (auto& c : cases) {
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
    }
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 10.0f);
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 1, 0}), {3, 4, -10});
    ExpectNear(cam->WorldToViewportPoint({-7, -6, 0}), {0, 0, 10});
}

TEST(Camera, ViewportRectAndAspectOverride) {
    ScriptedInput input;
    Runtime engine{&input};
    Screen::SetSize(200, 100);
    Camera* cam = MakeCamera(2);
    cam->rect = {0.5f, 0, 0.5f, 0.5f}; // bottom-right quarter: 100 x 50 pixels from (100, 0)
    EXPECT_EQ(cam->pixelRect(), Rect(100, 0, 100, 50));
    ExpectNear(cam->ScreenToWorldPoint({150, 25, 0}), {0, 0, -10});
    ExpectNear(cam->ScreenToWorldPoint({100, 0, 0}), {-4, -2, -10});
    cam->SetAspect(1);
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    ExpectNear(cam->ScreenToWorldPoint({100, 0, 0}), {-2, -2, -10});
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // A render texture target sizes the viewport, not the screen.
    cam->targetTexture = RenderTexture::Create(64, 32);
    cam->rect = {0, 0, 1, 1};
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 64, 32));
}

// The scissor cuts what is drawn, never the view: the conversions stay those of the viewport.
TEST(Camera, ScissorLimitsTheDrawnPartNotTheView) {
    ScriptedInput input;
    Runtime engine{&input};
    Screen::SetSize(200, 100);
    Camera* cam = MakeCamera(5);
    cam->rect = {0, 0, 0.5f, 1}; // the left half: 100 x 100 pixels
    const Vector3 before = cam->ScreenToWorldPoint({30, 40, 0});
    struct Case {
        Rect scissor, drawn;
    } cases[] = {
        {{0, 0, 1, 1}, {0, 0, 100, 100}},                 // the default: the whole viewport
        {{0.1f, 0.2f, 0.2f, 0.5f}, {20, 20, 40, 50}},     // inside it
        {{0.25f, 0.5f, 0.75f, 0.5f}, {50, 50, 50, 50}},   // across its right edge
        {{0.6f, 0, 0.4f, 1}, {120, 0, 0, 0}},             // beside it: nothing drawn
        {{0.101f, 0.199f, 0.1f, 0.1f}, {20, 20, 20, 10}}, // whole pixels
    };
    for (const Case& c : cases) {
        cam->scissorRect = c.scissor;
        EXPECT_EQ(cam->drawnPixelRect(), c.drawn) << c.scissor.x << "," << c.scissor.y;
        EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 100, 100));
        ExpectNear(cam->ScreenToWorldPoint({30, 40, 0}), before);
    }
}

// The whole chain: a pointer at a bottom-left screen pixel, through the camera into the world,
// and drawn there, lands on that pixel of the (top-left) frame.
TEST(Camera, PointerWorldPositionIsDrawnUnderThePointer) {
    Scene s(160, 100);
    Camera* cam = MakeCamera(5);
    cam->transform()->localPosition = {1.3f, -0.7f, -10};
    cam->orthographicSize = 4;
    auto* marker = MakeSprite(WhiteSquare(2), {0, 0, 0}, {1, 0, 0, 1}, 0, 16); // 1.6 pixels here
    const Vector2 pointers[] = {{20.5f, 10.5f}, {140.5f, 80.5f}, {80.5f, 50.5f}};
    for (Vector2 p : pointers) {
        s.input.MouseMove(p.x, p.y);
        s.Step();
        Vector3 world = cam->ScreenToWorldPoint(Input::mousePosition());
        marker->transform()->localPosition = {world.x, world.y, 0};
        s.Step();
        Image f = s.Frame();
        int x = int(p.x), yTop = 100 - 1 - int(p.y);
        EXPECT_EQ(f.GetPixel(x, yTop).r, 255) << p.x << "," << p.y;
        EXPECT_EQ(f.GetPixel(x, yTop).g, 0);
    }
}

TEST(Camera, MainIsTheFirstEnabledMainCameraAndAllCamerasAreInDrawingOrder) {
    ScriptedInput input;
    Runtime engine{&input};
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera(5, {}, "A");
    Camera* second = MakeCamera(5, {}, "B");
    Camera* other = MakeCamera(5, {}, "C");
    other->gameObject()->tag = "Untagged";
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    second->gameObject()->SetActive(true);

    first->depth = 2;
    second->depth = -1;
    other->depth = 5;
    other->targetTexture = RenderTexture::Create(8, 8); // texture cameras draw first
    std::vector<Camera*> order = Camera::allCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], other);
    EXPECT_EQ(order[1], second);
    EXPECT_EQ(order[2], first);
    // Copies are cameras too.
    GameObject* copy = Instantiate(first->gameObject());
    EXPECT_EQ(Camera::allCameras().size(), 4u);
    EXPECT_EQ(Camera::main(), first);
    Destroy(copy);
}
