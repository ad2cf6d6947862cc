// The real "Game" scene, headless, with the line and stamp tools: pick a tool, a colour and a
// thickness on the tool bar, drag or tap over the picture, and look at the screen.
//
// Set CRELLUNE_E2E_SHOTS to a folder to keep a PNG of the screen after each look.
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
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

constexpr int kWidth = 1280, kHeight = 800;

// Each test follows one path: Choose sets up the tool, Drag or Tap sends scripted pointer input
// frame by frame, and the result is read twice, as child objects of the shown picture and as
// pixels of a captured screen.
class StrokesSceneTest : public AppRig {
  protected:
    // A fixed seed makes whatever draws on Random, in the app or a test, repeat from run to run.
    void BeforeStart() override { Random::InitState(7); }

    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int steps) {
        // The pointer gets a frame at the start point before the press, so the press does not
        // arrive together with a jump from wherever the last step left it.
        input.MouseMove(from.x, from.y);
        Frames(1);
        input.MouseDown(from.x, from.y);
        Frames(1);
        // Counting from 1 to `steps` makes t end at exactly 1, so the pointer reaches `to` while
        // still pressed and the release adds no movement. From x 480 to 780 in 20 steps is 15 px a
        // frame.
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            input.MouseMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            Frames(1);
        }
        input.MouseUp(to.x, to.y);
        Frames(1);
    }

    // Picks the tool, then its content `content` and the thickness number `thickness` (1-based).
    void Choose(const std::string& tool, const std::string& content, int thickness = 0) {
        Tap(CentreOfUI(tool));
        // The content is looked up only after the tool's tap has run, so its position is that of
        // the bar with this tool picked.
        Tap(CentreOfUI(content));
        if (thickness > 0) Tap(CentreOfUI("Thickness-" + std::to_string(thickness)));
        Frames(10); // the selection animations settle
    }

    // Parks the pointer in the corner before capturing, so that it does not hover over the picture
    // or a button. Two shots can then be compared pixel by pixel.
    Image Screen() {
        input.MouseMove(4, 4);
        Frames(2);
        Image shot = render->CaptureScreen();
        // An empty value counts as unset. The folder must already exist, since the stream does not
        // create it. Numbers start at 1 in each test, because every test gets its own fixture.
        if (const char* dir = std::getenv("CRELLUNE_E2E_SHOTS"); dir && *dir) {
            std::vector<uint8_t> png = EncodePng(shot);
            const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::ofstream(std::string(dir) + "/" + test + "-" + std::to_string(++shots) + ".png",
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        return shot;
    }
    // Screen points count y from the bottom, image rows from the top: at a height of 800, y 640 is
    // row 159.
    static Color32 At(const Image& shot, Vector2 screen) {
        return shot.GetPixel(int(std::lround(screen.x)), kHeight - 1 - int(std::lround(screen.y)));
    }
    // Compares each colour channel on its own, in steps of 0 to 255, and ignores alpha.
    static bool Near(Color32 a, Color expected, int tolerance = 6) {
        const Color32 e = ToColor32(expected);
        return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
               std::abs(a.b - e.b) <= tolerance;
    }

    static DrawingContents* Shown() { return AreaScript::Current(); }
    // Counts direct children that are switched on, so an element that is merely deactivated no
    // longer counts.
    static int Children(const std::string& name) {
        int n = 0;
        for (Transform* child : Shown()->transform()->Children())
            if (child->gameObject()->name == name && child->gameObject()->activeSelf()) ++n;
        return n;
    }
    // The orthographic size is half the view's height in world units: at size 5, 800 px cover 10
    // units, which gives 80 px per unit.
    static float PixelsPerUnit() { return float(kHeight) / (2 * Camera::main()->orthographicSize); }

    int shots = 0;
};

const Color kBlue{0.196f, 0.404f, 0.851f, 1};

TEST_F(StrokesSceneTest, AMarkerDragDrawsInTheChosenColourAndThicknessAndUndoTakesItAway) {
    Choose("Marker", "Blue", 4); // 0.2 world units wide
    // Through the empty sky of the first picture, between the cloud and the sun.
    const float y = 640;
    const Vector2 from{480, y}, to{780, y};
    // Taken after the tool is chosen and before the drag, so that only the stroke separates it
    // from the next shot in the sky.
    Image before = Screen();
    Drag(from, to, 20);
    ASSERT_EQ(Children("Line"), 1);
    Image drawn = Screen();

    const float halfWidth = 0.2f * PixelsPerUnit() / 2; // 8 px
    // Samples keep 4 px clear of both ends. Across the stroke they sit 2 px inside and 3 px
    // outside the edge, at 6 and 11 px from the middle, which leaves the blended edge pixels out.
    for (float x = from.x + 4; x <= to.x - 4; x += 9) {
        EXPECT_TRUE(Near(At(drawn, {x, y}), kBlue)) << "on the stroke at x " << x;
        EXPECT_TRUE(Near(At(drawn, {x, y + halfWidth - 2}), kBlue)) << "inside its edge at x " << x;
        EXPECT_TRUE(Near(At(drawn, {x, y - halfWidth + 2}), kBlue)) << "inside its edge at x " << x;
        EXPECT_EQ(At(drawn, {x, y + halfWidth + 3}), At(before, {x, y + halfWidth + 3}))
            << "beyond its edge at x " << x;
        EXPECT_EQ(At(drawn, {x, y - halfWidth - 3}), At(before, {x, y - halfWidth - 3}))
            << "beyond its edge at x " << x;
    }
    // Round ends: the marker reaches half its width beyond the last point.
    EXPECT_TRUE(Near(At(drawn, {to.x + halfWidth - 3, y}), kBlue));
    // The round end reaches x 788: 785 must be blue and 791 untouched sky.
    EXPECT_EQ(At(drawn, {to.x + halfWidth + 3, y}), At(before, {to.x + halfWidth + 3, y}));

    Tap(CentreOfUI("UndoButton"));
    Image undone = Screen();
    for (float x = from.x; x <= to.x; x += 20)
        EXPECT_EQ(At(undone, {x, y}), At(before, {x, y})) << x;
}

TEST_F(StrokesSceneTest, EveryLineToolDrawsAndATapFollowsItsEnds) {
    struct Case {
        const char* tool;
        const char* content;
        bool tapLeavesADot;
        bool drips;
    };
    // The crayon is the one tool here whose tap leaves no line, and the paint brush the one that
    // drips.
    const Case cases[] = {
        {"Crayon", "Red", false, false},           {"Marker", "Green", true, false},
        {"Pencil", "Purple", true, false},         {"PaintBrush", "Orange", true, true},
        {"RainbowMarker", "Rainbow", true, false},
    };
    // Each tool gets its own band, 70 px above the last. A drag climbs 30 px, so 40 px stay free
    // between neighbouring strokes.
    float y = 260;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Choose(c.tool, c.content, 3);
        // Strokes of earlier tools stay on the picture, so the checks compare with the count
        // before this drag.
        const int lines = Children("Line");
        Drag({480, y}, {760, y + 30}, 24);
        EXPECT_EQ(Children("Line"), lines + 1);
        Tap({820, y});
        EXPECT_EQ(Children("Line"), lines + 1 + (c.tapLeavesADot ? 1 : 0));
        // Drips are children of the stroke itself. The first `lines` children are passed over, or
        // the paint brush's drips would count again for the rainbow marker after it. The index
        // counts children of every name, so this relies on the strokes coming first.
        int drips = 0, index = 0;
        for (Transform* line : Shown()->transform()->Children())
            if (index++ >= lines)
                for (Transform* child : line->Children())
                    drips += child->gameObject()->name == "PaintLine";
        EXPECT_EQ(drips > 0, c.drips);
        y += 70;
    }
    // Nothing is checked here; the call only keeps a picture of all the strokes when a shots
    // folder is set.
    Screen();
}

TEST_F(StrokesSceneTest, TheRainbowMarkerRunsThroughItsWholeGradient) {
    Choose("RainbowMarker", "Rainbow", 4);
    Drag({470, 640}, {800, 640}, 30);
    Image drawn = Screen();
    // Red at the start, yellow a third of the way, purple at the end.
    EXPECT_TRUE(Near(At(drawn, {472, 640}), {0.929f, 0.192f, 0.231f, 1}, 12));
    // 0.4 of the 330 px drag is x 602. The end samples lie 2 px inside the stroke, where the
    // gradient has already moved slightly, hence the wider tolerance.
    EXPECT_TRUE(Near(At(drawn, {470 + 330 * 0.4f, 640}), {1.000f, 0.851f, 0.239f, 1}, 12));
    EXPECT_TRUE(Near(At(drawn, {798, 640}), {0.549f, 0.361f, 0.847f, 1}, 12));
}

TEST_F(StrokesSceneTest, StickersAreStampedTiltedAboveTheDrawingAndUndone) {
    Choose("Marker", "Red", 4);
    Drag({500, 400}, {760, 400}, 10);
    Choose("Stamp", "star");
    // Both taps hit the same spot, so the second stamp has to lie over the first, which the
    // sorting orders below confirm.
    Tap({630, 400});
    Tap({630, 400});
    ASSERT_EQ(Children("Stamp"), 2);
    Image stamped = Screen();
    // The star's yellow covers the red stroke at its centre.
    EXPECT_TRUE(Near(At(stamped, {630, 400}), {1.0f, 0.82f, 0.4f, 1}, 30));
    History* history = Shown()->GetHistory();
    // One stroke and two stamps, in that order. This must stop the test on failure, as the next
    // line indexes the third entry.
    ASSERT_EQ(history->GetPoolSize(), 3);
    EXPECT_EQ(history->Pool()[2].sortingOrder, history->Pool()[1].sortingOrder + 1);
    for (const auto& element : history->Pool()) {
        const float tilt = element.transform->eulerAngles().z;
        // Angles above 180 are turned into negative ones, so 350 becomes -10 and can be held
        // against a range around zero. The loop includes the stroke, which must lie in the range
        // too.
        const float degrees = tilt > 180 ? tilt - 360 : tilt;
        EXPECT_GE(degrees, -15.001f);
        EXPECT_LE(degrees, 14.001f);
    }
    Tap(CentreOfUI("UndoButton"));
    Tap(CentreOfUI("UndoButton"));
    EXPECT_EQ(Children("Stamp"), 0);
    // Two undos remove just the two stamps; the red stroke beneath them must still be there.
    EXPECT_TRUE(Near(At(Screen(), {630, 400}), {0.929f, 0.192f, 0.231f, 1}, 6));
}

TEST_F(StrokesSceneTest, EveryToolFitsTheBarAtBothScreenSizes) {
    for (Vector2 size : {Vector2{1280, 800}, Vector2{1024, 600}}) {
        SCOPED_TRACE(size.x);
        Engine::Screen::SetSize(int(size.x), int(size.y));
        // The layout gets two frames to follow the new size before any corners are read.
        Frames(2);
        GameObject* bar = GameObject::Find("ToolBar");
        Vector3 barCorners[4];
        bar->GetComponent<UI::RectTransform>()->GetWorldCorners(barCorners);
        // Ends up as the lowest bottom edge of all the tools; the huge start value lets the first
        // tool replace it.
        float last = 1e9f;
        for (Tool* tool : FindObjectsOfType<Tool>()) {
            Vector3 c[4];
            tool->GetComponent<UI::RectTransform>()->GetWorldCorners(c);
            // Corner 0 is the lower left and corner 2 the upper right. The small slack absorbs
            // float rounding in the layout.
            EXPECT_GE(c[0].x, barCorners[0].x - 1e-3f) << tool->gameObject()->name;
            EXPECT_LE(c[2].x, barCorners[2].x + 1e-3f) << tool->gameObject()->name;
            EXPECT_LE(c[2].y, barCorners[2].y + 1e-3f) << tool->gameObject()->name;
            last = std::min(last, c[0].y);
        }
        // The thickness choices below the lowest tool, all within the bar.
        for (ThicknessSize* t : FindObjectsOfType<ThicknessSize>()) {
            Vector3 c[4];
            t->GetComponent<UI::RectTransform>()->GetWorldCorners(c);
            EXPECT_LT(c[2].y, last) << t->gameObject()->name;
            EXPECT_GE(c[0].y, barCorners[0].y - 1e-3f) << t->gameObject()->name;
        }
        // Without this count, the tool loop would pass even if it found no tools.
        EXPECT_EQ(FindObjectsOfType<Tool>().size(), 9u);
    }
}

} // namespace
} // namespace Korvane::Crellune::Logic
