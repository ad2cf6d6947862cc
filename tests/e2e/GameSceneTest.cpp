// The real "Game" scene, headless: offscreen renderer, UI event system and scripted mouse input,
// driven the way a child uses it. Tap a part with the fill tool and watch it fade to the colour
// (on the part and on screen), undo it back to white, redo it, step to the next picture and back.
//
// Set CRELLUNE_E2E_SHOTS to a folder to keep a PNG of the screen after each step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

constexpr int kWidth = 1280, kHeight = 800;

class GameSceneTest : public ::testing::Test {
protected:
    std::unique_ptr<OffscreenDevice> device = OffscreenDevice::Create(kWidth, kHeight);
    ScriptedInput input;
    std::unique_ptr<Runtime> engine;
    std::unique_ptr<UI::EventSystem> events;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<AudioSystem> audio;

    void SetUp() override {
        ASSERT_TRUE(device) << "no offscreen device (SDL_VIDEODRIVER=dummy?)";
        ShapesManager::instance.Reset();
        ShapesCanvas::instance.Reset();
        ShapesCanvas::shapeOrder.Reset();
        AreaScript::shapesDrawingContents.clear();
        engine = std::make_unique<Runtime>(&input);
        events = std::make_unique<UI::EventSystem>();
        render = std::make_unique<RenderSystem>(device.get());
        audio = std::make_unique<AudioSystem>();
        engine->AddSystem(events.get());
        engine->AddSystem(audio.get());
        engine->AddSystem(render.get());
        RegisterAllScenes();
        engine->LoadSceneNow("Game");
        Frames(3);
    }

    void TearDown() override {
        engine.reset();
        render.reset();
        events.reset();
        audio.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }

    // A tap as the mouse gives it: move there, press, release, one frame each.
    void Tap(Vector2 screen) {
        input.MouseMove(screen.x, screen.y);
        Frames(1);
        input.MouseDown(screen.x, screen.y);
        Frames(1);
        input.MouseUp(screen.x, screen.y);
        Frames(1);
    }

    Vector2 ScreenOf(const Vector3& world) const {
        Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    Vector2 CentreOfUI(const std::string& name) const {
        GameObject* o = GameObject::Find(name);
        EXPECT_TRUE(o) << name;
        if (!o) return {};
        Vector3 corners[4];
        o->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        return ScreenOf((corners[0] + corners[2]) * 0.5f);
    }

    // A screen point well inside `part`: the point query hits it there and at 8 pixels around.
    bool FindPointOn(SoShapeScriptPart* part, Vector2& screen) const {
        auto hitsPart = [&](Vector2 s) {
            Vector3 w = Camera::main()->ScreenToWorldPoint({s.x, s.y, 0});
            Collider2D* c = Physics2D::OverlapPoint({w.x, w.y});
            return c && c->gameObject() == part->gameObject();
        };
        Bounds b = part->GetComponent<SpriteRenderer>()->bounds();
        Vector2 lo = ScreenOf(b.min()), hi = ScreenOf(b.max());
        for (float y = lo.y + 8; y < hi.y - 8; y += 4)
            for (float x = lo.x + 8; x < hi.x - 8; x += 4) {
                Vector2 s{x, y};
                if (hitsPart(s) && hitsPart({x - 8, y}) && hitsPart({x + 8, y}) && hitsPart({x, y - 8}) &&
                    hitsPart({x, y + 8})) {
                    screen = s;
                    return true;
                }
            }
        return false;
    }

    // The screen's pixel at `screen`, with the pointer (and so the cursor) moved out of the way.
    Color32 ScreenPixel(Vector2 screen) {
        input.MouseMove(4, 4);
        Frames(1);
        Image shot = render->CaptureScreen();
        Keep(shot);
        return shot.GetPixel(int(screen.x), kHeight - 1 - int(screen.y));
    }

    void Keep(const Image& shot) {
        const char* dir = std::getenv("CRELLUNE_E2E_SHOTS");
        if (!dir || !*dir) return;
        std::vector<uint8_t> png = EncodePng(shot);
        std::ofstream(std::string(dir) + "/game-" + std::to_string(++shots) + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    static std::string CounterText() { return ShapesCanvas::shapeOrder ? ShapesCanvas::shapeOrder->text : "<none>"; }
    static bool Interactable(const std::string& button) {
        GameObject* o = GameObject::Find(button);
        return o && o->GetComponent<UI::Button>()->interactable;
    }

    int shots = 0;
};

void ExpectNearColor(Color32 actual, Color expected, int tolerance = 3) {
    Color32 e = ToColor32(expected);
    EXPECT_NEAR(actual.r, e.r, tolerance);
    EXPECT_NEAR(actual.g, e.g, tolerance);
    EXPECT_NEAR(actual.b, e.b, tolerance);
}

void ExpectNearColor(Color actual, Color expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(GameSceneTest, FillUndoRedoAndSteppingThroughPictures) {
    ASSERT_TRUE(ShapesManager::instance);
    const int pictures = ShapesManager::instance->Count();
    ASSERT_GE(pictures, 3);
    EXPECT_EQ(CounterText(), "1/" + std::to_string(pictures));
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));

    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->activeInHierarchy());
    Transform* wallTransform = picture->transform()->Find("Parts/wall");
    ASSERT_TRUE(wallTransform);
    auto* wall = wallTransform->GetComponent<SoShapeScriptPart>();
    auto* wallRenderer = wallTransform->GetComponent<SpriteRenderer>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, tap));
    ExpectNearColor(ScreenPixel(tap), Color::white());

    GameScriptManager* manager = FindObjectOfType<GameScriptManager>();
    ASSERT_TRUE(manager && manager->currentToolContent);
    const Color paint = manager->currentToolContent->GetColor();

    // Tap the wall with the bucket: the tool's sound plays and the wall fades to the colour.
    input.MouseMove(tap.x, tap.y);
    Frames(1);
    EXPECT_EQ(manager->cursor->GetComponent<SpriteRenderer>()->sprite, manager->currentCursorSprite)
        << "over the picture the cursor shows the tool in its colour";
    input.MouseDown(tap.x, tap.y);
    Frames(1);
    EXPECT_TRUE(GameObject::Find("one shot audio")) << "the fill sound";
    input.MouseUp(tap.x, tap.y);
    Frames(1);
    ExpectNearColor(wall->targetColor, paint);
    Frames(120);
    ExpectNearColor(wallRenderer->color, paint);
    ExpectNearColor(ScreenPixel(tap), paint);
    EXPECT_TRUE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));

    // Undo: white again. Redo: the colour again.
    Tap(CentreOfUI("UndoButton"));
    Frames(120);
    ExpectNearColor(wall->targetColor, Color::white());
    ExpectNearColor(ScreenPixel(tap), Color::white());
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_TRUE(Interactable("RedoButton"));

    Tap(CentreOfUI("RedoButton"));
    Frames(120);
    ExpectNearColor(ScreenPixel(tap), paint);

    // Next picture, then back: the wall keeps its colour.
    Tap(CentreOfUI("NextButton"));
    Frames(2);
    EXPECT_EQ(CounterText(), "2/" + std::to_string(pictures));
    EXPECT_FALSE(picture->activeInHierarchy());
    EXPECT_TRUE(ShapesManager::instance->shapes[1].gameTemplate->activeInHierarchy());
    EXPECT_FALSE(Interactable("UndoButton")) << "the second picture has no history";
    Keep(render->CaptureScreen());

    Tap(CentreOfUI("PreviousButton"));
    Frames(2);
    EXPECT_EQ(CounterText(), "1/" + std::to_string(pictures));
    ASSERT_TRUE(picture->activeInHierarchy());
    ExpectNearColor(wallRenderer->color, paint);
    ExpectNearColor(ScreenPixel(tap), paint);
    EXPECT_TRUE(Interactable("UndoButton"));
}

TEST_F(GameSceneTest, PickingAnotherColourRecoloursTheToolsAndTheCounter) {
    GameScriptManager* manager = FindObjectOfType<GameScriptManager>();
    ASSERT_TRUE(manager && manager->currentTool);
    Tool* bucket = manager->currentTool.Get();
    ASSERT_GE(bucket->contents.size(), 5u);
    GameObject* fifth = bucket->contents[4]->gameObject();
    ASSERT_TRUE(fifth->activeInHierarchy());

    Tap(CentreOfUI(fifth->name));

    EXPECT_EQ(manager->currentToolContent.Get(), fifth->GetComponent<ToolScriptContent>());
    Color picked = manager->currentToolContent->GetColor();
    ExpectNearColor(ShapesCanvas::shapeOrder->color, picked);
    GameObject* brush = GameObject::Find("FillBrush");
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->GetComponent<Tool>()->GetIconSprite()->name, "icon-fill-brush/" + fifth->name);
    EXPECT_EQ(bucket->GetIconSprite()->name, "icon-fill-bucket/" + fifth->name);
    EXPECT_EQ(GameObject::Find("Hand")->GetComponent<Tool>()->GetIconSprite()->name, "icon-hand");

    // The hand tool: presses on the picture fill nothing.
    Tap(CentreOfUI("Hand"));
    EXPECT_EQ(manager->currentTool->feature, ToolFeature::Hand);
    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, tap));
    Tap(tap);
    ExpectNearColor(wall->targetColor, Color::white());
}

TEST_F(GameSceneTest, ASecondVisitReusesThePicturesAndTheirDrawing) {
    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, tap));
    Tap(tap);
    const Color paint = wall->targetColor;

    LogCapture log;
    engine->LoadSceneNow("Game");
    Frames(3);

    EXPECT_EQ(FindObjectsOfType<ShapesManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ShapesCanvas>().size(), 1u);
    EXPECT_EQ(ShapesManager::instance->shapes[0].gameTemplate.Get(), picture);
    EXPECT_TRUE(picture->activeInHierarchy());
    ExpectNearColor(wall->targetColor, paint);
    EXPECT_EQ(CounterText(), "1/" + std::to_string(ShapesManager::instance->Count()));
    EXPECT_TRUE(Interactable("UndoButton")) << "the picture's history came along";
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    // Nothing piles up from visit to visit (templates live as long as the engine).
    const size_t objects = engine->GetWorld().ObjectCount();
    engine->LoadSceneNow("Game");
    Frames(3);
    EXPECT_EQ(engine->GetWorld().ObjectCount(), objects);
}

} // namespace
} // namespace Korvane::Crellune::Logic
