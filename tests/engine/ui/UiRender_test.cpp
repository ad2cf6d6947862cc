// The UI on the software backend: a golden screen, a still UI drawing nothing, damage-tracked UI
// changes matching a full redraw, camera canvases and raw images showing a camera's texture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCompare.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

using namespace Korvane::Engine;
using namespace Korvane::Engine::UI;

namespace {

// White shapes with anti-aliased alpha edges, so tints show as they are.
std::shared_ptr<Sprite> RoundedRect(int size, float radius) {
    auto tex = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre to the nearest point of the inner square that lies
            // `radius` inside the edges; along straight sides this gives the plain distance to
            // that square. The radius may be at most half the size, since std::clamp needs its
            // lower bound not above the upper one.
            float px = x + 0.5f, py = y + 0.5f;
            float cx = std::clamp(px, radius, size - radius), cy = std::clamp(py, radius, size - radius);
            float d = std::hypot(px - cx, py - cy);
            // Coverage falls from 1 to 0 across one pixel around the curve. For size 40 and radius
            // 12, pixel (20, 0) has d = 11.5 and alpha 1, while corner pixel (0, 0) has d = 16.3
            // and alpha 0.
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            tex->SetPixel32(x, y, {255, 255, 255, uint8_t(std::lround(a * 255))});
        }
    tex->Apply();
    return Sprite::Create(tex);
}

// A disc one pixel inside the texture's edge.
std::shared_ptr<Sprite> Disc(int size) {
    auto tex = Texture2D::Create(size, size);
    // For size 34 the centre is 17 and the radius 16. Pixels in the outermost rows and columns lie
    // more than 16.5 from the centre, so their alpha is 0 and the smooth edge is not cut off by
    // the texture's border.
    float centre = size * 0.5f, radius = centre - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            tex->SetPixel32(x, y, {255, 255, 255, uint8_t(std::lround(a * 255))});
        }
    tex->Apply();
    return Sprite::Create(tex);
}

// Pins both anchors to one point, which makes the size delta the actual size and the position the
// offset from that point to the pivot. The y axis points up: anchor and pivot {0.5, 1} with
// position {0, -12} put the top edge 12 pixels below the parent's top.
RectTransform* Place(RectTransform* rt, Vector2 anchor, Vector2 pivot, Vector2 position, Vector2 size) {
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

Text* Label(Transform* parent, const std::string& text, int size, Color color,
            FontStyle style = FontStyle::Normal) {
    RectTransform* rt = CreateUIObject("Label", parent);
    // Anchors at opposite corners with zero offsets stretch the label over its parent, so the
    // centred text follows the parent's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->fontStyle = style;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the caption out of hit tests, so a pointer over the text finds the graphic behind it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(Transform* parent, const std::string& name, const std::shared_ptr<Sprite>& sprite,
                   Color color) {
    RectTransform* rt = CreateUIObject(name, parent);
    auto* img = rt->gameObject()->AddComponent<UI::Image>();
    img->sprite = sprite;
    img->type = UI::Image::Type::Sliced;
    // The border equals the 12 pixel corner radius of the RoundedRect sprite passed in, so slicing
    // leaves the corners undistorted. Of the 40 pixel sprite just the middle 16 pixels stretch, to
    // 62 across in an 86 wide button.
    img->border = {12, 12, 12, 12};
    img->color = color;
    auto* shadow = rt->gameObject()->AddComponent<Shadow>();
    shadow->effectDistance = {2, -2};
    shadow->effectColor = {0, 0, 0, 0.25f};
    auto* b = rt->gameObject()->AddComponent<Button>();
    // A tint change must be complete in the step that causes it. With a fade the screen would keep
    // changing over later frames, and the checks for a still screen and for the hover damage would
    // depend on timing.
    b->colors.fadeDuration = 0;
    Label(rt->transform(), name, 16, Color::white(), FontStyle::Bold);
    return b;
}

// The small screen: a title, a row of buttons (one disabled) and a grid of colour swatches.
struct SmallScreen {
    // Plain pointers to components on the scene objects the constructor makes. The struct does not
    // own or destroy them; tests use them to change the screen between steps.
    Canvas* canvas = nullptr;
    Text* title = nullptr;
    // In the order of `specs`: index 0 is "Undo", which the hover test needs to be interactable,
    // and index 3 is "Print", which starts disabled.
    std::vector<Button*> buttons;
    GridLayoutGroup* grid = nullptr;
    std::vector<UI::Image*> swatches;

    SmallScreen() {
        RectTransform* root = CreateUIObject("Canvas");
        canvas = root->gameObject()->AddComponent<Canvas>();
        // Made before its siblings so that they draw on top of it.
        RectTransform* bg = CreateUIObject("Background", root->transform());
        bg->SetAnchors({0, 0}, {1, 1});
        bg->SetOffsetMin({0, 0});
        bg->SetOffsetMax({0, 0});
        bg->gameObject()->AddComponent<UI::Image>()->color = {0.97f, 0.95f, 0.89f, 1};

        RectTransform* titleRect =
            Place(CreateUIObject("Title", root->transform()), {0.5f, 1}, {0.5f, 1}, {0, -12}, {380, 40});
        title =
            Label(titleRect->transform(), "Colour the cat!", 26, {0.25f, 0.2f, 0.35f, 1}, FontStyle::Bold);
        auto* titleShadow = title->gameObject()->AddComponent<Shadow>();
        titleShadow->effectColor = {0.95f, 0.7f, 0.2f, 1};

        auto rounded = RoundedRect(40, 12);
        // The row spans 64 to 108 pixels from the top, below the title, which ends at 52. Four 86
        // wide cells with three gaps of 10 take 374 of its 376 pixels.
        RectTransform* row =
            Place(CreateUIObject("Row", root->transform()), {0.5f, 1}, {0.5f, 1}, {0, -64}, {376, 44});
        auto* rowGrid = row->gameObject()->AddComponent<GridLayoutGroup>();
        rowGrid->cellSize = {86, 44};
        rowGrid->spacing = {10, 0};
        rowGrid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
        rowGrid->constraintCount = 1;
        const std::pair<const char*, Color> specs[] = {{"Undo", {0.25f, 0.55f, 0.9f, 1}},
                                                       {"Redo", {0.25f, 0.55f, 0.9f, 1}},
                                                       {"Clear", {0.92f, 0.35f, 0.3f, 1}},
                                                       {"Print", {0.3f, 0.75f, 0.45f, 1}}};
        for (auto& [name, color] : specs)
            buttons.push_back(MakeButton(row->transform(), name, rounded, color));
        buttons.back()->interactable = false; // the disabled look

        // Two rows of 34 with a gap of 8, plus 4 of padding above and below, exactly fill the
        // height of 84. Across, eight cells and seven gaps take 342 and the padding 20, within
        // 376.
        RectTransform* palette =
            Place(CreateUIObject("Palette", root->transform()), {0.5f, 0}, {0.5f, 0}, {0, 14}, {376, 84});
        palette->gameObject()->AddComponent<UI::Image>()->color = {1, 1, 1, 0.7f};
        grid = palette->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {34, 34};
        grid->spacing = {10, 8};
        grid->padding = {10, 10, 4, 4};
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 8;
        grid->childAlignment = TextAnchor::MiddleCenter;
        auto disc = Disc(34); // drawn 1:1: the software backend samples the nearest texel
        for (int i = 0; i < 16; ++i) {
            auto* img =
                CreateUIObject("Swatch", palette->transform())->gameObject()->AddComponent<UI::Image>();
            img->sprite = disc;
            img->preserveAspect = true;
            // Steps around the colour wheel: the three channels are cosines a third of a turn
            // apart, each between 0.1 and 1. For i = 0 red is 1 and green and blue are 0.325.
            // Dividing by 16 stops short of a full turn, so the last swatch does not repeat the
            // first.
            float h = i / 16.0f;
            auto channel = [h](float offset) { return 0.55f + 0.45f * std::cos(6.2831853f * (h + offset)); };
            img->color = {channel(0), channel(1 / 3.0f), channel(2 / 3.0f), 1};
            swatches.push_back(img);
        }
    }
};

std::string GoldenPath(const char* name) {
    // Built from the source directory and not the working directory, so the test finds its image
    // wherever it is run, and an update writes into the source tree.
    return std::string(CRELLUNE_SOURCE_DIR) + "/tests/engine/ui/golden/" + name;
}

class UiRenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 0 leaves a driver already set in the environment in place; "dummy" is just the
        // fallback.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        device = OffscreenDevice::Create(400, 260);
        ASSERT_TRUE(device);
        renderer = std::make_unique<RenderSystem>(device.get());
        // The event system is registered ahead of the renderer. The hover test relies on input
        // taking effect and being drawn within one step.
        engine.AddSystem(&events);
        engine.AddSystem(renderer.get());
    }
    void TearDown() override {
        // The renderer is null when SetUp stopped at its assertion, as TearDown runs even then.
        // Otherwise it must leave the engine before the fixture's members are destroyed, because
        // it goes first and the engine would keep a pointer to it.
        if (renderer) engine.RemoveSystem(renderer.get());
    }
    void Step() { engine.Step(1.0f / 60.0f); }

    // Declared before `engine`, which is constructed with its address.
    ScriptedInput input;
    Runtime engine{&input};
    EventSystem events;
    // Declared before `renderer`, which uses it through a raw pointer: members are destroyed in
    // reverse order, so the device outlives the renderer.
    std::unique_ptr<OffscreenDevice> device;
    std::unique_ptr<RenderSystem> renderer;
};

// Tolerance: 8 levels per channel on at most 0.2 % of the pixels, for font hinting or
// rounding differences between library builds; layout or colour mistakes change far more.
TEST_F(UiRenderTest, SmallScreenMatchesItsGoldenImage) {
    SmallScreen screen;
    Step();
    Step();
    // The full name is needed: both namespaces in use have an Image, here the pixel buffer and in
    // UI the component.
    Korvane::Engine::Image frame = renderer->CaptureScreen();
    ASSERT_FALSE(frame.Empty());
    std::string golden = GoldenPath("small_screen.png");
    // With the variable set to "1" the current frame replaces the golden file, and the comparison
    // below then runs against what was just written. Other values leave the file alone.
    if (const char* update = std::getenv("CRELLUNE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
        ASSERT_TRUE(WritePngFile(golden, frame));
    }
    ImageCompareOptions tolerance;
    tolerance.channelTolerance = 8;
    // Of the 400 x 260 = 104000 pixels, 208 may differ by more than the channel tolerance.
    tolerance.maxDifferentFraction = 0.002;
    auto failures = (std::filesystem::temp_directory_path() / "crellune-ui-golden").string();
    GoldenCompareResult result = CompareWithGolden(frame, golden, tolerance, failures);
    EXPECT_TRUE(result.match) << result.message;
}

TEST_F(UiRenderTest, AStillUiDrawsNothingAndAChangeRedrawsOnlyItsArea) {
    SmallScreen screen;
    Step();
    Step();
    const auto& idle = renderer->LastFrameStats();
    EXPECT_EQ(idle.dirtyRects, 0);
    EXPECT_FALSE(idle.presented);

    // Hovering a button changes its tint: only around that button is redrawn.
    Vector3 c[4];
    // Corners 0 and 2 are opposite, so their midpoint is the button's centre. On this canvas world
    // coordinates serve directly as screen pixels.
    screen.buttons[0]->GetComponent<RectTransform>()->GetWorldCorners(c);
    input.MouseMove((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    Step();
    const auto& hover = renderer->LastFrameStats();
    EXPECT_GT(hover.dirtyRects, 0);
    // The button is 86 x 44 and its shadow reaches 2 pixels further right and down, so 88 x 46 =
    // 4048 pixels need redrawing. The limit of 6000 leaves some margin yet is far below the 104000
    // of the whole screen.
    EXPECT_LE(hover.dirtyPixels, int64_t(100 * 60));

    // A new text colour multiplies the same rendered glyphs; new text renders again.
    int renders = screen.title->renderCount();
    screen.title->color = {0.8f, 0.1f, 0.1f, 1};
    Step();
    EXPECT_EQ(screen.title->renderCount(), renders);
    // Damage without a new glyph render shows that the colour did reach the screen and was not
    // simply missed.
    EXPECT_GT(renderer->LastFrameStats().dirtyRects, 0);
    screen.title->text = "Colour the dog!";
    Step();
    EXPECT_EQ(screen.title->renderCount(), renders + 1);
    Step();
    EXPECT_EQ(renderer->LastFrameStats().dirtyRects, 0);
}

// Two renderers draw the same scene in the same steps: the fixture's redraws just the damaged
// areas, the local one the whole screen. A change whose damage is too small leaves stale pixels in
// the first and shows up as a difference.
TEST_F(UiRenderTest, UiChangesGiveTheSamePixelsAsAFullRedraw) {
    auto fullDevice = OffscreenDevice::Create(400, 260);
    ASSERT_TRUE(fullDevice);
    RenderSystem full(fullDevice.get());
    full.SetForceFullRedraw(true);
    engine.AddSystem(&full);

    SmallScreen screen;
    // The fixed seed repeats the same run of changes, so a reported step number can be reproduced
    // with the same standard library.
    std::mt19937 rng(77);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    // Changes pile up from step to step without a reset, so later steps also test combinations,
    // such as a hidden swatch in a grid with new spacing.
    for (int step = 0; step < 40; ++step) {
        switch (pick(7)) {
        case 0:
            screen.swatches[size_t(pick(16))]->color = {uni(0, 1), uni(0, 1), uni(0, 1), uni(0.3f, 1)};
            break;
        case 1:
            screen.buttons[size_t(pick(4))]->interactable = pick(2) == 0;
            break;
        case 2:
            // Activates in two of three cases, which keeps a good part of the swatches visible as
            // the run goes on.
            screen.swatches[size_t(pick(16))]->gameObject()->SetActive(pick(3) != 0);
            break;
        case 3:
            // Moves many swatches at once, so both their old and their new places have to be
            // redrawn.
            screen.grid->spacing = {uni(2, 12), uni(2, 10)};
            break;
        case 4:
            screen.title->text = pick(2) ? "Colour the cat!" : "Well done";
            break;
        case 5: {
            auto* shadow = screen.buttons[size_t(pick(4))]->GetComponent<Shadow>();
            // The shadow lies partly outside the button's rectangle, so damage limited to that
            // rectangle would leave a strip behind.
            shadow->SetEnabled(!shadow->enabled());
            break;
        }
        case 6:
            // Sets the scale and does not multiply it, so it stays within 0.8 to 1.2 however often
            // a button is picked. At 1.2 a button is 103 wide while cells start 96 apart, so
            // enlarged neighbours overlap and must be redrawn together.
            screen.buttons[size_t(pick(4))]->transform()->localScale = Vector3::one() * uni(0.8f, 1.2f);
            break;
        }
        Step();
        auto result = CompareImages(renderer->CaptureScreen(), full.CaptureScreen());
        ASSERT_TRUE(result.match) << "step " << step << ": " << result.Describe();
    }
    engine.RemoveSystem(&full);
}

TEST_F(UiRenderTest, CameraCanvasCoversTheCameraViewAndIsHitThroughIt) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->localPosition = {30, 20, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 13; // 26 units over 260 pixels: 10 pixels a unit
    cam->backgroundColor = {0, 0, 0, 1};

    RectTransform* root = CreateUIObject("Drawing Canvas");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    RectTransform* box = Place(CreateUIObject("Box", root->transform()), {0, 0}, {0, 0}, {100, 50}, {40, 30});
    auto* img = box->gameObject()->AddComponent<UI::Image>();
    img->color = {0, 1, 0, 1};
    Step();
    // The canvas spans the camera's 40 x 26 unit view around (30, 20), one canvas unit per pixel.
    Vector3 corners[4];
    root->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 10, 1e-3f);
    EXPECT_NEAR(corners[0].y, 7, 1e-3f);
    EXPECT_NEAR(corners[2].x, 50, 1e-3f);
    EXPECT_NEAR(corners[2].y, 33, 1e-3f);
    Korvane::Engine::Image frame = renderer->CaptureScreen();
    // Canvas positions count from the lower left and image rows from the top, hence 260 - y. The
    // box covers x 100..140 and y 50..80, so (120, 65) is its centre and x = 90 lies in the
    // background to its left.
    EXPECT_EQ(frame.GetPixel(120, 260 - 65), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(frame.GetPixel(90, 260 - 65), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(RaycastTopmost({120, 65}).gameObject.Get(), box->gameObject());
    EXPECT_FALSE(RaycastTopmost({90, 65}).IsValid());

    // The camera is replaced (a new scene's main camera): the canvas follows the new view.
    GameObject* other = GameObject::Create("Other Camera");
    other->transform()->localPosition = {0, 0, -10};
    auto* cam2 = other->AddComponent<Camera>();
    cam2->orthographicSize = 1.3f;
    // The first camera is still active; the higher depth draws this one after it, so its view ends
    // up on top.
    cam2->depth = 1;
    cam2->backgroundColor = {0, 0, 1, 1};
    canvas->worldCamera = cam2;
    Step();
    root->GetWorldCorners(corners);
    // The view is 2.6 units high and, at 400:260, 4 wide, so it runs from -2 to 2 and from -1.3 to
    // 1.3. The canvas shrinks to 0.01 units a pixel, and the box keeps its place on the screen.
    EXPECT_NEAR(corners[0].x, -2, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1.3f, 1e-3f);
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(120, 260 - 65), (Color32{0, 255, 0, 255}));
}

TEST_F(UiRenderTest, ACameraCanvasSwitchedToWorldSpaceStaysWhereItWas) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 13;
    cam->backgroundColor = {0, 0, 0, 1};
    RectTransform* root = CreateUIObject("World Canvas");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    RectTransform* box = Place(CreateUIObject("Box", root->transform()), {0, 0}, {0, 0}, {100, 50}, {40, 30});
    box->gameObject()->AddComponent<UI::Image>()->color = {1, 1, 0, 1};
    // This step lets the canvas take its position and scale from the camera. The switch to world
    // space then has that placement to keep.
    Step();
    canvas->renderMode = RenderMode::WorldSpace;
    Step();
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(120, 260 - 65), (Color32{255, 255, 0, 255}));
    // From now on it is a scene object: moving the camera no longer moves it.
    camObject->transform()->localPosition = {-4, 0, -10}; // 40 pixels to the left
    Step();
    // Moving the camera 4 units left shifts the picture 40 pixels right, so the box goes from
    // 100..140 to 140..180. The pixel at 155 was outside it before, so both the drawing and the
    // hit test must use the new view.
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(120 + 35, 260 - 65), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(RaycastTopmost({155, 65}).gameObject.Get(), box->gameObject());
}

// Every camera seeing a world canvas draws it (its graphics are listed once a frame for all of
// them), and what changes in it shows in each on the next frame.
TEST_F(UiRenderTest, AWorldCanvasSeenByTwoCamerasShowsItsChangesInBoth) {
    Camera* cams[2] = {};
    for (int i = 0; i < 2; ++i) {
        GameObject* o = GameObject::Create(i ? "Inset Camera" : "Main Camera");
        if (!i) o->tag = "MainCamera";
        o->transform()->localPosition = {i ? -12.0f : 0.0f, 0, -10};
        cams[i] = o->AddComponent<Camera>();
        cams[i]->orthographicSize = 13;
        cams[i]->backgroundColor = {0, 0, 0, 1};
    }
    cams[1]->depth = 1;
    cams[1]->rect = {0.5f, 0, 0.5f, 1}; // the right half, looking 12 units further left
    RectTransform* root = CreateUIObject("World Canvas");
    root->gameObject()->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    // With no size the canvas is a point at the origin, so the centred anchor of the boxes is the
    // origin too and their position is their world position.
    root->SetSizeDelta({0, 0});
    auto box = [&](Color color) {
        RectTransform* rt =
            Place(CreateUIObject("Box", root->transform()), {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, 0}, {6, 6});
        rt->gameObject()->AddComponent<UI::Image>()->color = color;
        return rt->gameObject();
    };
    GameObject* first = box({1, 1, 0, 1});
    // The first pass checks the yellow box. The second swaps it for a cyan one of the same size in
    // the same place, so both views have to drop the old box and show the new one after a single
    // step.
    for (Color32 want : {Color32{255, 255, 0, 255}, Color32{0, 255, 255, 255}}) {
        if (want.r == 0) { // another box in its place
            first->SetActive(false);
            box({0, 1, 1, 1});
        }
        Step();
        const auto shot = renderer->CaptureScreen();
        const int w = shot.Width(), h = shot.Height();
        const float perUnit = float(h) / 26;
        // At 10 pixels a unit the main camera shows x = -10 at 200 - 100 = 100, in the left half
        // that the inset leaves free. The inset looks at x = -12 from its centre at pixel 300, so
        // the box is 2 units to the right, at 320.
        EXPECT_EQ(shot.GetPixel(int(w / 2.0f - 10 * perUnit), h / 2), want) << "the main camera";
        EXPECT_EQ(shot.GetPixel(int(w * 0.75f + 2 * perUnit), h / 2), want) << "the inset";
    }
}

TEST_F(UiRenderTest, TextWrapsAtTheWidthOfItsRectangle) {
    RectTransform* root = CreateUIObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    RectTransform* rt =
        Place(CreateUIObject("Label", root->transform()), {0, 0}, {0, 0}, {10, 10}, {400, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->text = "Colour every part of the picture";
    text->fontSize = 20;
    // The text fits on one line at this width, so `wide.y` serves as the height of one line in the
    // checks below. Sizes are asked of the text directly, without a step in between.
    Vector2 wide = text->RenderedPixelSize(1);
    rt->SetSizeDelta({120, 100});
    Vector2 narrow = text->RenderedPixelSize(1);
    EXPECT_LE(narrow.x, 120);
    EXPECT_GE(narrow.y, 2.5f * wide.y); // three or more lines
    text->text = "one\ntwo";
    // With wrapping off the explicit line break is what splits the text, so the height should be
    // about two lines whatever the width.
    text->wrap = false;
    Vector2 two = text->RenderedPixelSize(1);
    EXPECT_GT(two.y, 1.5f * wide.y);
    EXPECT_LT(two.y, 2.5f * wide.y);
    // Twice the canvas scale renders twice as large.
    Vector2 big = text->RenderedPixelSize(2);
    // The tolerance of 4 pixels is there because text rendered at double scale need not be exactly
    // twice as high.
    EXPECT_NEAR(big.y, 2 * two.y, 4);
}

TEST_F(UiRenderTest, CanvasesDrawInSortingOrder) {
    // Both canvases fill the same square, 100..200 on both axes. The sampled pixel (150, 110)
    // counts its row from the top, which is 150 from the bottom, so it lies in both squares and
    // shows whichever canvas is drawn last.
    auto solid = [](const char* name, int order, Color color) {
        RectTransform* root = CreateUIObject(name);
        root->gameObject()->AddComponent<Canvas>()->sortingOrder = order;
        RectTransform* r =
            Place(CreateUIObject("Fill", root->transform()), {0, 0}, {0, 0}, {100, 100}, {100, 100});
        auto* img = r->gameObject()->AddComponent<UI::Image>();
        img->color = color;
        return root->gameObject()->GetComponent<Canvas>();
    };
    Canvas* dialog = solid("Dialog", 10, {0, 0, 1, 1});
    solid("Tools", 0, {1, 0, 0, 1}); // made later, sorted below
    Step();
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(150, 110), (Color32{0, 0, 255, 255}));
    // Now below the 0 of "Tools". Nothing moves or changes colour, so the new order alone must
    // cause the redraw.
    dialog->sortingOrder = -1;
    Step();
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(150, 110), (Color32{255, 0, 0, 255}));
}

TEST_F(UiRenderTest, PreserveAspectFitsTheSpriteInsideItsRectangleByThePivot) {
    RectTransform* root = CreateUIObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    RectTransform* rt =
        Place(CreateUIObject("Icon", root->transform()), {0, 0}, {0.5f, 0.5f}, {100, 100}, {100, 100});
    auto* img = rt->gameObject()->AddComponent<UI::Image>();
    img->sprite = Sprite::Create(Texture2D::Create(20, 10));
    img->preserveAspect = true;
    // DrawnRect is relative to the pivot. The 2:1 sprite fits a 100 square as 100 x 50, and the
    // pivot divides the 50 left over: at 0.5, 25 goes below, so y is -50 + 25 = -25. With the
    // pivot at 0 nothing goes below and the rectangle starts at 0.
    EXPECT_EQ(img->DrawnRect(), (Rect{-50, -25, 100, 50}));
    rt->SetPivot({0, 0});
    EXPECT_EQ(img->DrawnRect(), (Rect{0, 0, 100, 50}));
    img->preserveAspect = false;
    EXPECT_EQ(img->DrawnRect(), (Rect{0, 0, 100, 100}));
}

// Changes a grid's cells during Update, as a tool switch does with the contents row.
class CellResizer : public Behaviour {
    KORVANE_COMPONENT(CellResizer)
  public:
    Ref<GridLayoutGroup> grid;
    bool go = false;
    void Update() override {
        // Runs inside the engine's step, so the new size arrives after the step has begun and
        // before it draws. Nothing happens until the test sets `go`, or while `grid` refers to
        // nothing.
        if (go && grid) grid->cellSize = {100, 100};
    }
};

TEST_F(UiRenderTest, SpritesUnderALayoutAreDrawnWhereThisFramesLayoutPutsThem) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->localPosition = {20, 13, -10}; // world 0..40 x 0..26, 10 pixels a unit
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographicSize = 13;
    cam->backgroundColor = {0, 0, 0, 1};
    RectTransform* root = CreateUIObject("Canvas");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    RectTransform* panel =
        Place(CreateUIObject("Panel", root->transform()), {0, 0}, {0, 0}, {0, 0}, {400, 260});
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 50};
    grid->childAlignment = TextAnchor::LowerLeft;
    auto square = Texture2D::Create(10, 10);
    square->image().Fill({255, 255, 255, 255});
    square->Apply();
    for (int i = 0; i < 2; ++i) {
        RectTransform* cell = CreateUIObject("Cell", panel->transform());
        GameObject* part = GameObject::Create("Part", cell->transform()); // a picture part: a sprite
        auto* sr = part->AddComponent<SpriteRenderer>();
        // One texel per unit makes the sprite 10 canvas units wide, which the camera canvas's
        // scale turns into 10 pixels on the screen. It is not a UI graphic, so it follows the
        // layout just through its parent cell's transform.
        sr->sprite = Sprite::Create(square, {0.5f, 0.5f}, 1); // 10 canvas units wide under the canvas scale
        sr->color = {1, 0, 1, 1};
        sr->sortingOrder = 1;
    }
    auto* resizer = GameObject::Create("Resizer")->AddComponent<CellResizer>();
    resizer->grid = grid;
    Step();
    // The second cell's sprite sits at its centre: (75, 25) from the lower left.
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(75, 260 - 25), (Color32{255, 0, 255, 255}));
    // The cells are still 50 wide here; CellResizer changes them during the step below. Layout
    // therefore has to run after Update and before the sprites are drawn, or they would appear one
    // frame late.
    resizer->go = true;
    Step();
    // Same frame: cells of 100 put it at (150, 50).
    Korvane::Engine::Image frame = renderer->CaptureScreen();
    EXPECT_EQ(frame.GetPixel(150, 260 - 50), (Color32{255, 0, 255, 255}));
    // The old place must be cleared as well. With cells of 100 the first sprite is centred on (50,
    // 50), so it does not cover this point either.
    EXPECT_EQ(frame.GetPixel(75, 260 - 25), (Color32{0, 0, 0, 255}));
}

TEST_F(UiRenderTest, RawImageShowsWhatACameraDrawsIntoItsTexture) {
    GameObject* camObject = GameObject::Create("Magnifier Camera");
    auto* cam = camObject->AddComponent<Camera>();
    // Because the camera draws into this texture, its background colour can reach the screen just
    // through the raw image. The 40 x 30 texture is shown at 80 x 60 from (10, 10), which puts the
    // centre at (50, 40).
    cam->targetTexture = RenderTexture::Create(40, 30);
    cam->backgroundColor = {1, 0, 0, 1};

    RectTransform* root = CreateUIObject("Canvas");
    root->gameObject()->AddComponent<Canvas>();
    RectTransform* zoom =
        Place(CreateUIObject("CursorZoomOutput", root->transform()), {0, 0}, {0, 0}, {10, 10}, {80, 60});
    auto* raw = zoom->gameObject()->AddComponent<RawImage>();
    raw->texture = cam->targetTexture;
    Step();
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(50, 260 - 40), (Color32{255, 0, 0, 255}));
    // Neither the raw image nor its canvas is touched. The new contents of the texture alone must
    // mark the image's area for redrawing, within the same step.
    cam->backgroundColor = {0, 0, 1, 1};
    Step();
    EXPECT_EQ(renderer->CaptureScreen().GetPixel(50, 260 - 40), (Color32{0, 0, 255, 255}));
}

} // namespace
