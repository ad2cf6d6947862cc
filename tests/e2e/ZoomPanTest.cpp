// The real "Game" scene, headless, zoomed and panned the way a child does it: wheel over the
// drawing, drag it with the right button or the hand tool, fill a part in the zoomed view, press
// reset. The screen is checked against the camera: every flat patch of the starting picture shows
// up where the zoomed camera puts its world point, and after the reset the screen is the starting
// screen again, pixel for pixel, apart from the part that was filled.
//
// Set CRELLUNE_E2E_SHOTS to a folder to keep a PNG of the screen after each step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "AppRig.h"
#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCompare.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/album/ShapesManager.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/SoShapeScriptPart.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

constexpr int kWidth = 1280, kHeight = 800;

class ZoomPanTest : public AppRig {
  protected:
    Camera* middle = nullptr;

    void SetUp() override {
        AppRig::SetUp();
        if (HasFatalFailure()) return;
        GameObject* m = GameObject::Find("MiddleCamera");
        ASSERT_TRUE(m);
        middle = m->GetComponent<Camera>();
    }

    void TearDown() override {
        Input::SetMobilePlatform(false);
        AppRig::TearDown();
    }

    // A drag with `button` from `from` by `by`, in `steps` frames, released at the end.
    void Drag(Vector2 from, Vector2 by, int steps, int button) {
        input.MouseMove(from.x, from.y);
        Frames(1);
        input.MouseDown(from.x, from.y, button);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Vector2 p = from + by * (float(i) / float(steps));
            input.MouseMove(p.x, p.y);
            Frames(1);
        }
        input.MouseUp(from.x + by.x, from.y + by.y, button);
        Frames(1);
    }

    // Long frames until the part shows its new colour.
    void FadeIn(const SpriteRenderer* renderer, const SoShapeScriptPart* part) {
        for (int i = 0; i < 40 && !(renderer->color == part->targetColor); ++i)
            engine->Step(0.25f);
    }

    static Rect ScreenRectOf(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        EXPECT_TRUE(o) << name;
        if (!o) return {};
        Vector3 corners[4];
        o->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        Vector3 lo = Camera::main()->WorldToScreenPoint(corners[0]),
                hi = Camera::main()->WorldToScreenPoint(corners[2]);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    // A screen point well inside `part` as `camera` shows it.
    static bool FindPointOn(SoShapeScriptPart* part, const Camera* camera, Vector2& screen) {
        auto hitsPart = [&](Vector2 s) {
            Vector3 w = camera->ScreenToWorldPoint({s.x, s.y, 0});
            Collider2D* c = Physics2D::OverlapPoint({w.x, w.y});
            return c && c->gameObject() == part->gameObject();
        };
        Rect area = ScreenRectOf("DrawArea");
        for (float y = area.y + 40; y < area.yMax() - 40; y += 4)
            for (float x = area.x + 240; x < area.xMax() - 120; x += 4)
                if (hitsPart({x, y}) && hitsPart({x - 24, y}) && hitsPart({x + 24, y}) &&
                    hitsPart({x, y - 24}) && hitsPart({x, y + 24})) {
                    screen = {x, y};
                    return true;
                }
        return false;
    }

    // Runs frames until the drawing camera has kept still for a frame (at most `limit` frames).
    // Long frames (1/10 s) keep the test short; the easing takes bigger steps, to the same end.
    int Settle(int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            float size = middle->orthographicSize;
            Vector3 at = middle->transform()->position();
            engine->Step(1.0f / 10.0f);
            if (size == middle->orthographicSize && at == middle->transform()->position()) return i;
        }
        return limit;
    }

    // The screen with the pointer parked over the tool bar (and button highlights faded).
    Image Shot() {
        input.MouseMove(4, 4);
        engine->Step(0.25f);
        Frames(1);
        return Keep(render->CaptureScreen());
    }
    Image Keep(Image shot) {
        if (const char* dir = std::getenv("CRELLUNE_E2E_SHOTS"); dir && *dir) {
            std::vector<uint8_t> png = EncodePng(shot);
            std::ofstream(std::string(dir) + "/zoom-" + std::to_string(++shots) + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        return shot;
    }

    static Color32 At(const Image& image, float x, float y) {
        return image.GetPixel(int(x), kHeight - 1 - int(y));
    }
    static bool Close(Color32 a, Color32 b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    static bool Flat(const Image& image, float x, float y, int radius) {
        Color32 c = At(image, x, y);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (!Close(At(image, x + float(dx), y + float(dy)), c, 2)) return false;
        return true;
    }

    struct Agreement {
        int samples = 0;
        int cameraMatches =
            0; // the zoomed screen shows the starting picture's point where the camera puts it
        int sameSpotMatches = 0; // ... or simply at the same screen spot (as if nothing had moved)
    };
    // Samples the drawing area of `now` (away from the zoom buttons) at flat patches of `start`.
    Agreement Compare(const Image& start, const Image& now) const {
        const Camera* still = Camera::main();
        Rect area = ScreenRectOf("DrawArea");
        Agreement a;
        for (float y = area.y + 12; y < area.yMax() - 12; y += 9)
            for (float x = area.x + 12; x < area.xMax() - 12; x += 9) {
                if (x > area.xMax() - 110 && y < area.y + 270) continue; // the zoom buttons
                Vector3 world = middle->ScreenToWorldPoint({x + 0.5f, y + 0.5f, 0});
                Vector3 before = still->WorldToScreenPoint(world);
                if (before.x < area.x + 6 || before.x > area.xMax() - 6 || before.y < area.y + 6 ||
                    before.y > area.yMax() - 6)
                    continue;
                if (!Flat(start, before.x, before.y, 4)) continue;
                ++a.samples;
                if (Close(At(now, x, y), At(start, before.x, before.y), 6)) ++a.cameraMatches;
                if (Close(At(now, x, y), At(start, x, y), 6)) ++a.sameSpotMatches;
            }
        return a;
    }

    int shots = 0;
};

TEST_F(ZoomPanTest, WheelZoomPanFillAndResetFollowTheCamera) {
    const Image start = Shot();
    const Vector3 home = middle->transform()->position();
    ASSERT_EQ(middle->orthographicSize, 5);
    const Rect area = ScreenRectOf("DrawArea");
    const Vector2 centre = area.center();

    // Wheel up over the drawing: eight notches in eight frames, 0.2 size units each.
    input.MouseMove(centre.x, centre.y);
    Frames(1);
    for (int i = 0; i < 8; ++i) {
        input.Wheel(1);
        Frames(1);
    }
    EXPECT_LT(Settle(), 100);
    EXPECT_NEAR(CameraScriptZoom::currentOrthographicSize, 3.4f, 1e-3f);
    EXPECT_EQ(middle->orthographicSize, CameraScriptZoom::currentOrthographicSize)
        << "settled onto the target";
    const Image zoomed = Shot();
    Agreement z = Compare(start, zoomed);
    ASSERT_GT(z.samples, 500);
    EXPECT_GT(z.cameraMatches, z.samples * 97 / 100) << z.cameraMatches << " of " << z.samples;
    EXPECT_LT(z.sameSpotMatches, z.samples * 85 / 100) << "the picture on screen did not move";

    // Right-drag to the right: the picture follows, the camera moves left, inside its limit.
    Drag(centre, {200, 0}, 10, 1);
    EXPECT_LT(Settle(), 100);
    const float limit = (5 - 3.4f) * middle->aspect();
    EXPECT_LT(middle->transform()->position().x, -1.0f);
    EXPECT_GE(middle->transform()->position().x, -limit);
    EXPECT_FALSE(CameraScriptDrag::touchBegan);
    EXPECT_FALSE(CameraScriptDrag::isRunning) << "right drag with the fill tool: panning is off again";
    const Image panned = Shot();
    Agreement p = Compare(start, panned);
    EXPECT_GT(p.cameraMatches, p.samples * 97 / 100) << p.cameraMatches << " of " << p.samples;

    // Fill in the zoomed and panned view: the part under the pointer takes the colour.
    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    ASSERT_TRUE(picture);
    auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, middle, tap));
    Tap(tap);
    auto* wallRenderer = wall->GetComponent<SpriteRenderer>();
    FadeIn(wallRenderer, wall);
    const Color32 paint = ToColor32(FindObjectOfType<GameScriptManager>()->currentToolContent->GetColor());
    const Color32 filled = At(Shot(), tap.x, tap.y);
    EXPECT_TRUE(Close(filled, paint, 3))
        << "at " << tap.x << "," << tap.y << ": " << int(filled.r) << " " << int(filled.g) << " "
        << int(filled.b) << " (paint " << int(paint.r) << " " << int(paint.g) << " " << int(paint.b) << ")";

    // Reset: back home exactly; the screen is the starting one except on and around the wall.
    Rect reset = ScreenRectOf("ZoomResetButton");
    Tap(reset.center());
    EXPECT_LT(Settle(), 100);
    EXPECT_EQ(middle->orthographicSize, 5);
    EXPECT_EQ(middle->transform()->position(), home);
    const Image back = Shot();
    const Bounds wallBounds = wallRenderer->bounds();
    const Vector3 wallLow = Camera::main()->WorldToScreenPoint(wallBounds.min());
    const Vector3 wallHigh = Camera::main()->WorldToScreenPoint(wallBounds.max());
    auto nearWall = [&](float x, float y) {
        if (x < wallLow.x - 4 || x > wallHigh.x + 4 || y < wallLow.y - 4 || y > wallHigh.y + 4) return false;
        for (float dy = -3; dy <= 3; dy += 3)
            for (float dx = -3; dx <= 3; dx += 3) {
                Vector3 w = Camera::main()->ScreenToWorldPoint({x + dx, y + dy, 0});
                Collider2D* c = Physics2D::OverlapPoint({w.x, w.y});
                if (c && c->gameObject() == wall->gameObject()) return true;
            }
        return false;
    };
    int differing = 0, compared = 0;
    for (int y = int(area.y); y < int(area.yMax()); y += 2)
        for (int x = int(area.x); x < int(area.xMax()); x += 2) {
            if (nearWall(float(x), float(y))) continue;
            ++compared;
            if (!Close(At(back, float(x), float(y)), At(start, float(x), float(y)), 0)) {
                if (differing < 5) ADD_FAILURE() << "differs at " << x << "," << y;
                ++differing;
            }
        }
    EXPECT_GT(compared, 10000);
    EXPECT_EQ(differing, 0) << "the reset screen is not the starting screen";
}

// The drawing camera draws only the drawing area: a zoom or pan frame redraws that, not the
// panels around it, and at rest the screen is what the whole view would give. While the UI is
// hidden (a snapshot) it draws its whole view again.
TEST_F(ZoomPanTest, AZoomOrPanFrameRedrawsOnlyTheDrawingArea) {
    const Image start = Shot();
    const Rect area = ScreenRectOf("DrawArea");
    EXPECT_EQ(middle->drawnPixelRect(),
              Rect(std::floor(area.x), std::floor(area.y), std::ceil(area.xMax()) - std::floor(area.x),
                   std::ceil(area.yMax()) - std::floor(area.y)));
    const double areaPixels =
        double(middle->drawnPixelRect().width) * double(middle->drawnPixelRect().height);
    const Vector2 centre = area.center();
    input.MouseMove(centre.x, centre.y);
    Frames(1);
    input.Wheel(1);
    Frames(2);
    ASSERT_NE(middle->orthographicSize, 5) << "zooming";
    const int presents = device->PresentCount();
    const double zoomed = double(device->LastPresentedPixels());
    EXPECT_GT(zoomed, areaPixels * 0.9);
    EXPECT_LE(zoomed, areaPixels) << "the panels are not redrawn";
    Drag(centre, {120, 0}, 6, 1);
    EXPECT_GE(device->PresentCount(), presents + 6);
    EXPECT_LE(double(device->LastPresentedPixels()), areaPixels);

    // Back at rest: the same screen as before, panels and drawing.
    Tap(ScreenRectOf("ZoomResetButton").center());
    Settle();
    const Image back = Shot();
    EXPECT_TRUE(back == start) << CompareImages(back, start).Describe();

    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_TRUE(canvas);
    canvas->SetActive(false);
    Frames(1);
    EXPECT_EQ(middle->drawnPixelRect(), middle->pixelRect());
    canvas->SetActive(true);
    Frames(1);
    EXPECT_LE(middle->drawnPixelRect().width, area.width + 1);
}

// The magnifier: drawn only while its output is shown, into a texture of the output's size, round,
// centred on the drawing under the cursor.
TEST_F(ZoomPanTest, TheLensShowsTheDrawingUnderTheCursorOnlyWhileShown) {
    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, middle, tap));
    Tap(tap);
    auto* wallRenderer = wall->GetComponent<SpriteRenderer>();
    FadeIn(wallRenderer, wall);
    const Image start = Shot();

    Camera* lens = GameObject::Find("CursorZoomCamera")->GetComponent<Camera>();
    auto* output = FindObjectOfType<GameScriptManager>()->CursorZoomOutput.Get();
    ASSERT_TRUE(lens && output);
    EXPECT_FALSE(output->gameObject()->activeSelf());
    EXPECT_FALSE(lens->enabled()) << "a hidden lens draws nothing";

    input.MouseMove(tap.x, tap.y);
    Frames(1);
    output->gameObject()->SetActive(true); // as while a stroke is drawn
    Frames(1);
    for (int i = 0; i < 3; ++i)
        engine->Step(0.2f); // the lens eases onto the cursor
    EXPECT_TRUE(lens->enabled());
    ASSERT_TRUE(lens->targetTexture);
    const Rect shown = ScreenRectOf("CursorZoomOutput");
    EXPECT_EQ(lens->targetTexture->width(), int(std::lround(shown.width)));
    EXPECT_EQ(lens->targetTexture->height(), int(std::lround(shown.height)));
    // Unzoomed, twice the view would be a little less than the drawing's cache holds: the lens
    // shows the cache at its own resolution.
    EXPECT_NEAR(lens->orthographicSize, shown.height / (2 * middle->pictureCache.pixelsPerUnit), 1e-3f)
        << "the cache's sharpest level, pixel for pixel";

    Image withLens = Keep(render->CaptureScreen());
    const Color32 paint = ToColor32(wall->targetColor);
    const Vector2 c = shown.center();
    EXPECT_TRUE(Close(At(withLens, c.x, c.y), paint, 3)) << "the lens centre shows the wall under the cursor";
    EXPECT_TRUE(
        Close(At(withLens, shown.x + 3, shown.yMax() - 3), At(start, shown.x + 3, shown.yMax() - 3), 0))
        << "outside the round lens the drawing shows through";

    // Zoomed in all the way, twice the view's scale.
    middle->orthographicSize = 2;
    Frames(1);
    EXPECT_NEAR(lens->orthographicSize, middle->orthographicSize * shown.height / kHeight / 2, 1e-3f)
        << "twice the view's scale";

    output->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_FALSE(lens->enabled());
}

} // namespace
} // namespace Korvane::Crellune::Logic
