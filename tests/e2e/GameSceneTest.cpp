// The real "Game" scene, headless: offscreen renderer, UI event system and scripted mouse input,
// driven the way a child uses it. Tap a part with the fill tool and watch it fade to the colour
// (on the part and on screen), undo it back to white, redo it, step to the next picture and back.
//
// Set CRELLUNE_E2E_SHOTS to a folder to keep a PNG of the screen after each step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "AppRig.h"
#include "RecordingPrintHost.h"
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
#include "engine/scene/SceneManager.h"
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
#include "game/shell/ConfirmScriptDialog.h"
#include "game/snapshot/ImageName.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

// The size the rig's app runs at. Screen points count y from the bottom while GetPixel is given
// rows from the top, so pixel reads flip y: screen y 640 becomes row 800 - 1 - 640 = 159.
constexpr int kWidth = 1280, kHeight = 800;

// Keeps the rig's defaults, so a test starts in "Game" after three frames. Tests find a screen
// point on a part or button, press there through the scripted mouse, let frames run, then compare
// three things: the part's targetColor, which changes at once, its renderer's colour, which fades,
// and the pixel on screen.
class GameSceneTest : public AppRig {
protected:
    // A screen point well inside `part`: the point query hits it there and at 8 pixels around.
    // `allowed`, when given, rules out screen points (e.g. those under a dialog).
    bool FindPointOn(SoShapeScriptPart* part, Vector2& screen,
                     const std::function<bool(Vector2)>& allowed = nullptr) const {
        // Goes back from screen to world and compares the owner of the collider found, so a point
        // where the query answers with another part is refused.
        auto hitsPart = [&](Vector2 s) {
            Vector3 w = Camera::main()->ScreenToWorldPoint({s.x, s.y, 0});
            Collider2D* c = Physics2D::OverlapPoint({w.x, w.y});
            return c && c->gameObject() == part->gameObject();
        };
        Bounds b = part->GetComponent<SpriteRenderer>()->bounds();
        // Bounds are in world units, so both corners are projected before the scan, which runs in
        // screen pixels.
        Vector2 lo = ScreenOf(b.min()), hi = ScreenOf(b.max());
        // The 8 pixel inset keeps the four outer probes inside the bounds. With x from 100 to 120
        // the one candidate column is 108, since 112 is already the limit; a part 16 pixels wide
        // or less gives no candidate and the search fails.
        for (float y = lo.y + 8; y < hi.y - 8; y += 4)
            for (float x = lo.x + 8; x < hi.x - 8; x += 4) {
                Vector2 s{x, y};
                // The caller's filter sees the centre point alone, not the four probes around it,
                // and runs first because it spares the physics queries.
                if ((!allowed || allowed(s)) && hitsPart(s) && hitsPart({x - 8, y}) && hitsPart({x + 8, y}) &&
                    hitsPart({x, y - 8}) && hitsPart({x, y + 8})) {
                    screen = s;
                    return true;
                }
            }
        // On failure `screen` keeps its old value, so callers assert the result before using the
        // point.
        return false;
    }

    // The screen's pixel at `screen`, with the pointer (and so the cursor) moved out of the way.
    Color32 ScreenPixel(Vector2 screen) {
        // The pointer stays at (4, 4) afterwards, so a test that cares about hovering must move it
        // back. The frame lets the cursor follow, and also moves a running fade on by one frame.
        input.MouseMove(4, 4);
        Frames(1);
        Image shot = render->CaptureScreen();
        Keep(shot);
        return shot.GetPixel(int(screen.x), kHeight - 1 - int(screen.y));
    }

    // Does nothing when the variable is unset or empty. The folder must exist already, because
    // ofstream creates none. The counter goes up before it is used, so the first picture is
    // game-1.png.
    void Keep(const Image& shot) {
        const char* dir = std::getenv("CRELLUNE_E2E_SHOTS");
        if (!dir || !*dir) return;
        std::vector<uint8_t> png = EncodePng(shot);
        std::ofstream(std::string(dir) + "/game-" + std::to_string(++shots) + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }

    // The screen rectangle of a UI object: lower-left and upper-right corners.
    std::pair<Vector2, Vector2> ScreenRectOf(const std::string& name) const {
        Vector3 corners[4];
        // The object must be findable, as the result is used unchecked; assert that it is there
        // first, as the card test does.
        GameObject::Find(name)->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        return {ScreenOf(corners[0]), ScreenOf(corners[2])};
    }
    // Press and release within one frame, as a quick touch tap can come.
    void QuickTap(Vector2 screen) {
        input.MouseMove(screen.x, screen.y);
        Frames(1);
        // Both events go in before the next frame runs, so no frame passes with the button held.
        // Tap spends a frame on each and cannot show a mistake that needs both at once.
        input.MouseDown(screen.x, screen.y);
        input.MouseUp(screen.x, screen.y);
        Frames(1);
    }
    // `picture` counts from zero and must be below Count(). The result is null when the picture
    // has no object or no such part under "Parts".
    static SoShapeScriptPart* PartOf(int picture, const std::string& name) {
        GameObject* p = ShapesManager::instance->shapes[size_t(picture)].gameTemplate.Get();
        Transform* t = p ? p->transform()->Find("Parts/" + name) : nullptr;
        return t ? t->GetComponent<SoShapeScriptPart>() : nullptr;
    }
    // The object can be found while the question is closed, so finding it does not mean the
    // question is up; `visible` and the "Card" object tell that.
    static ConfirmScriptDialog* TrashDialog() {
        GameObject* o = GameObject::Find("TrashConfirmDialog");
        return o ? o->GetComponent<ConfirmScriptDialog>() : nullptr;
    }

    // The fixed text for a missing counter makes a comparison fail with a readable message instead
    // of following a null pointer.
    static std::string CounterText() { return ShapesCanvas::shapeOrder ? ShapesCanvas::shapeOrder->text : "<none>"; }
    // A button that cannot be found also gives false, so a true answer alone proves that the
    // button is there.
    static bool Interactable(const std::string& button) {
        GameObject* o = GameObject::Find(button);
        return o && o->GetComponent<UI::Button>()->interactable;
    }

    int shots = 0;
};

// For pixels read from the screen: the tolerance is in steps of 0 to 255 and alpha is not
// compared.
void ExpectNearColor(Color32 actual, Color expected, int tolerance = 3) {
    Color32 e = ToColor32(expected);
    EXPECT_NEAR(actual.r, e.r, tolerance);
    EXPECT_NEAR(actual.g, e.g, tolerance);
    EXPECT_NEAR(actual.b, e.b, tolerance);
}

// For colours held by parts and renderers: the tolerance is a fraction of 1 and alpha counts. The
// default of 0.001 is finer than one 8-bit step, which is about 0.004.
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
    // The counter starts at one while the list starts at zero: with three pictures, shapes[0]
    // reads "1/3".
    EXPECT_EQ(CounterText(), "1/" + std::to_string(pictures));
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));

    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->activeInHierarchy());
    Transform* wallTransform = picture->transform()->Find("Parts/wall");
    ASSERT_TRUE(wallTransform);
    // These pointers are used again after stepping to the next picture and back, so the test
    // relies on a picture being hidden, not destroyed.
    auto* wall = wallTransform->GetComponent<SoShapeScriptPart>();
    auto* wallRenderer = wallTransform->GetComponent<SpriteRenderer>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, tap));
    ExpectNearColor(ScreenPixel(tap), Color::white());

    GameScriptManager* manager = FindObjectOfType<GameScriptManager>();
    ASSERT_TRUE(manager && manager->currentToolContent);
    // Read from the selected tool rather than written here, so the test holds whichever colour is
    // selected at the start.
    const Color paint = manager->currentToolContent->GetColor();

    // Tap the wall with the bucket: the tool's sound plays and the wall fades to the colour.
    input.MouseMove(tap.x, tap.y);
    // The pointer needs a frame over the picture before the press, so that the cursor has changed
    // when it is checked.
    Frames(1);
    EXPECT_EQ(manager->cursor->GetComponent<SpriteRenderer>()->sprite, manager->currentCursorSprite)
        << "over the picture the cursor shows the tool in its colour";
    input.MouseDown(tap.x, tap.y);
    Frames(1);
    // Looked for between press and release, which shows that the press itself starts the fill.
    EXPECT_TRUE(GameObject::Find("one shot audio")) << "the fill sound";
    input.MouseUp(tap.x, tap.y);
    Frames(1);
    ExpectNearColor(wall->targetColor, paint);
    // The target is set by now but the renderer is still on its way; these frames let the fade end
    // before colour and pixel are compared.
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
    // There was a single step, so undoing it leaves nothing more to undo and one step to redo.
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_TRUE(Interactable("RedoButton"));

    Tap(CentreOfUI("RedoButton"));
    Frames(120);
    ExpectNearColor(ScreenPixel(tap), paint);

    // Next picture, then back: the wall keeps its colour.
    Tap(CentreOfUI("NextButton"));
    Frames(2);
    EXPECT_EQ(CounterText(), "2/" + std::to_string(pictures));
    // Stepping switches the old picture off; the object stays alive, which keeps `picture` and
    // `wall` usable below.
    EXPECT_FALSE(picture->activeInHierarchy());
    EXPECT_TRUE(ShapesManager::instance->shapes[1].gameTemplate->activeInHierarchy());
    EXPECT_FALSE(Interactable("UndoButton")) << "the second picture has no history";
    Keep(render->CaptureScreen());

    Tap(CentreOfUI("PreviousButton"));
    Frames(2);
    EXPECT_EQ(CounterText(), "1/" + std::to_string(pictures));
    ASSERT_TRUE(picture->activeInHierarchy());
    // Checked after two frames instead of the 120 a fade is given, because the wall should have
    // kept its colour rather than be painted again.
    ExpectNearColor(wallRenderer->color, paint);
    ExpectNearColor(ScreenPixel(tap), paint);
    EXPECT_TRUE(Interactable("UndoButton"));
}

TEST_F(GameSceneTest, PickingAnotherColourRecoloursTheToolsAndTheCounter) {
    GameScriptManager* manager = FindObjectOfType<GameScriptManager>();
    ASSERT_TRUE(manager && manager->currentTool);
    Tool* bucket = manager->currentTool.Get();
    // The test picks index 4, so the tool needs at least five colours.
    ASSERT_GE(bucket->contents.size(), 5u);
    GameObject* fifth = bucket->contents[4]->gameObject();
    ASSERT_TRUE(fifth->activeInHierarchy());

    Tap(CentreOfUI(fifth->name));

    EXPECT_EQ(manager->currentToolContent.Get(), fifth->GetComponent<ToolScriptContent>());
    Color picked = manager->currentToolContent->GetColor();
    ExpectNearColor(ShapesCanvas::shapeOrder->color, picked);
    GameObject* brush = GameObject::Find("FillBrush");
    ASSERT_TRUE(brush);
    // The brush is not the tool in hand, yet its icon must change too. The sprite name ends in the
    // name of the picked colour's object: for one called "Blue" it would be
    // "icon-fill-brush/Blue".
    EXPECT_EQ(brush->GetComponent<Tool>()->GetIconSprite()->name, "icon-fill-brush/" + fifth->name);
    EXPECT_EQ(bucket->GetIconSprite()->name, "icon-fill-bucket/" + fifth->name);
    // The hand has no colour, so its sprite name has no such ending.
    EXPECT_EQ(GameObject::Find("Hand")->GetComponent<Tool>()->GetIconSprite()->name, "icon-hand");

    // The hand tool: presses on the picture fill nothing.
    Tap(CentreOfUI("Hand"));
    EXPECT_EQ(manager->currentTool->feature, ToolFeature::Hand);
    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
    Vector2 tap;
    ASSERT_TRUE(FindPointOn(wall, tap));
    Tap(tap);
    // No wait is needed: a fill would have set targetColor by the end of the tap, before the
    // visible fade.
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
    // Loads the scene over itself. The log capture starts just before, so the error check below
    // covers this second visit and not the first.
    engine->LoadSceneNow("Game");
    Frames(3);

    // A reload that built these again beside the surviving ones would give two.
    EXPECT_EQ(FindObjectsOfType<ShapesManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ShapesCanvas>().size(), 1u);
    // The same pointer as before the load means the picture was kept, not rebuilt to look alike.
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

// A first-time user clears the picture: the trash button asks over a dimmed screen; the cross
// keeps the drawing, the tick clears it, and the press that answers paints nothing.
TEST_F(GameSceneTest, TheTrashButtonAsksFirstAndTheTickClearsThePicture) {
    SoShapeScriptPart* wall = PartOf(0, "wall");
    ASSERT_TRUE(wall);
    Vector2 onWall;
    ASSERT_TRUE(FindPointOn(wall, onWall));
    Tap(onWall);
    Frames(120);
    const Color paint = wall->targetColor;
    // If the fill had left the wall white, the checks for white after clearing would prove
    // nothing.
    ASSERT_NE(paint, Color::white());
    const Vector2 toolBar = CentreOfUI("FillBucket");
    const Color32 toolBarBefore = ScreenPixel(toolBar);
    ConfirmScriptDialog* dialog = TrashDialog();
    ASSERT_TRUE(dialog);

    Tap(CentreOfUI("TrashButton"));
    Frames(30);
    EXPECT_TRUE(dialog->visible);
    ASSERT_TRUE(GameObject::Find("Card")) << "the question is on screen";
    // Sampled on the tool bar, the same point as before the dialog opened, so a difference comes
    // from the layer over it.
    const Color32 dimmed = ScreenPixel(toolBar);
    EXPECT_NE(ToColor(dimmed), ToColor(toolBarBefore)) << "the screen behind the question is washed out";

    Tap(CentreOfUI("NoButton"));
    Frames(30);
    EXPECT_FALSE(dialog->visible);
    EXPECT_FALSE(GameObject::Find("Card"));
    ExpectNearColor(wall->targetColor, paint);
    EXPECT_TRUE(Interactable("UndoButton"));

    Tap(CentreOfUI("TrashButton"));
    Frames(30);
    const Vector2 yes = CentreOfUI("YesButton");
    // Press and release in one frame is the hard case: the dialog closes at once, and the same
    // press must not go on to fill the part under the button.
    QuickTap(yes);
    EXPECT_FALSE(dialog->visible);
    ExpectNearColor(wall->targetColor, Color::white());
    // The renderer is white after a single frame, so clearing sets the colour directly instead of
    // fading as a fill does.
    ExpectNearColor(wall->GetComponent<SpriteRenderer>()->color, Color::white());
    EXPECT_EQ(AreaScript::Current()->GetHistory()->GetPoolSize(), 0) << "the answer filled nothing";
    // Drawing must still be locked in the frame that handles the answer; otherwise that press
    // could reach the picture.
    EXPECT_FALSE(GameScriptManager::interactable);
    EXPECT_FALSE(Interactable("UndoButton"));
    Frames(30);
    ExpectNearColor(ScreenPixel(onWall), Color::white());
    ExpectNearColor(ScreenPixel(toolBar), ToColor(toolBarBefore), 2.0f / 255);
    EXPECT_FALSE(GameObject::Find("Card"));
}

// Strokes and stickers go with the colours, also one that an undo hid.
TEST_F(GameSceneTest, ClearingTakesAwayStrokesAndStickersToo) {
    const float y = 640; // the sky between the cloud and the sun
    // Taken before anything is drawn, at a point that the stroke crosses and the first sticker
    // lands on.
    const Color32 blank = ScreenPixel({630, y});
    Tap(CentreOfUI("Marker"));
    Tap(CentreOfUI("Blue"));
    input.MouseMove(480, y);
    Frames(1);
    input.MouseDown(480, y);
    Frames(1);
    // Ten moves of 30 pixels, one per frame, drag the stroke from 480 to 780; the fifth reaches
    // 630.
    for (int i = 1; i <= 10; ++i) {
        input.MouseMove(480 + 30.0f * float(i), y);
        Frames(1);
    }
    input.MouseUp(780, y);
    Frames(1);
    Tap(CentreOfUI("Stamp"));
    Tap(CentreOfUI("star"));
    Tap({630, y});
    Tap({700, y});
    Tap(CentreOfUI("UndoButton")); // the second sticker waits hidden for a redo
    DrawingContents* state = AreaScript::Current();
    // The undone sticker is still a child, only hidden: one stroke plus two stickers makes three.
    // Clearing has to remove it as well.
    ASSERT_EQ(state->transform()->Children().size(), 3u) << "a stroke and two stickers";
    // Shows that the drawing changed this pixel, without which finding it blank later would mean
    // nothing.
    ASSERT_NE(ToColor(ScreenPixel({630, y})), ToColor(blank));

    Tap(CentreOfUI("TrashButton"));
    Frames(30);
    Tap(CentreOfUI("YesButton"));
    Frames(30);
    EXPECT_TRUE(state->transform()->Children().empty());
    EXPECT_EQ(state->GetHistory()->GetPoolSize(), 0);
    EXPECT_FALSE(Interactable("RedoButton"));
    ExpectNearColor(ScreenPixel({630, y}), ToColor(blank), 1);
    // Here x = 500 lies on the stroke, away from the sticker centres. It is compared with the
    // blank taken at 630, so the sky must have one colour along this line.
    ExpectNearColor(ScreenPixel({500, y}), ToColor(blank), 1);
}

// The veil takes every press while the question is up, even with a stale pointer-in-drawing flag.
TEST_F(GameSceneTest, TheQuestionLetsNoPressThroughToTheDrawing) {
    Tap(CentreOfUI("TrashButton"));
    Frames(30);
    ASSERT_TRUE(GameObject::Find("Card"));
    const auto card = ScreenRectOf("Card");
    auto outsideCard = [&](Vector2 s) {
        // The margin of 12 is wider than the 8 pixel probes of FindPointOn, so those stay clear of
        // the card too: with its left edge at 400, the point is below 388 and its right probe
        // below 396.
        return s.x < card.first.x - 12 || s.x > card.second.x + 12 || s.y < card.first.y - 12 ||
               s.y > card.second.y + 12;
    };
    SoShapeScriptPart* sky = PartOf(0, "sky");
    ASSERT_TRUE(sky);
    Vector2 onSky;
    // This search asks the physics colliders and not the UI, so it finds the sky although the veil
    // lies over it.
    ASSERT_TRUE(FindPointOn(sky, onSky, outsideCard));

    input.MouseMove(onSky.x, onSky.y);
    Frames(1);
    EXPECT_FALSE(GameScriptManager::pointerInDrawArea) << "the veil covers the drawing area";
    // Forced on so that the flag cannot be what stops the presses; both the slow and the quick tap
    // must still be held back.
    GameScriptManager::pointerInDrawArea = true;
    Tap(onSky);
    QuickTap(onSky);
    Frames(30);
    ExpectNearColor(sky->targetColor, Color::white());
    // Checked beside the colour, because a press could leave a step in the history without
    // changing this part.
    EXPECT_EQ(AreaScript::Current()->GetHistory()->GetPoolSize(), 0);
    EXPECT_TRUE(TrashDialog()->visible) << "a press beside the card does not answer";
}

// Leave the drawing scene, pick another picture, come back: only that picture shows, and undo
// acts on it.
TEST_F(GameSceneTest, ComingBackWithAnotherPictureShowsOnlyThatOneAndUndoActsOnIt) {
    // This scene creates nothing but a camera, so the pictures and states inspected while it is
    // open are those that outlived "Game".
    SceneManager::RegisterScene("Elsewhere",
                                [] { GameObject::Create("Main Camera")->AddComponent<Camera>(); });
    SoShapeScriptPart* wall = PartOf(0, "wall");
    Vector2 onWall;
    ASSERT_TRUE(FindPointOn(wall, onWall));
    Tap(onWall);
    const Color paint = wall->targetColor;

    engine->LoadSceneNow("Elsewhere");
    Frames(2);
    const int count = ShapesManager::instance->Count();
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(ShapesManager::instance->shapes[size_t(i)].gameTemplate->activeInHierarchy()) << i;
        EXPECT_FALSE(AreaScript::At(i)->gameObject()->activeSelf()) << i;
    }
    // Chooses the picture between the scenes, counted from zero, so the counter must read "3/" on
    // return.
    ShapesManager::instance->lastSelectedShape = 2;
    engine->LoadSceneNow("Game");
    Frames(3);

    int shownPictures = 0, shownStates = 0;
    for (int i = 0; i < count; ++i) {
        // Adds one for each active picture. The total catches a second picture left showing, which
        // a check of the third alone would miss.
        shownPictures += ShapesManager::instance->shapes[size_t(i)].gameTemplate->activeInHierarchy();
        shownStates += AreaScript::At(i)->gameObject()->activeSelf();
    }
    EXPECT_EQ(shownPictures, 1);
    EXPECT_EQ(shownStates, 1);
    EXPECT_TRUE(ShapesManager::instance->shapes[2].gameTemplate->activeInHierarchy());
    EXPECT_EQ(CounterText(), "3/" + std::to_string(count));

    GameObject* third = ShapesManager::instance->shapes[2].gameTemplate.Get();
    SoShapeScriptPart* part = nullptr;
    Vector2 onPart;
    // No part names of the third picture are assumed; the first part with a usable point is taken.
    for (Transform* child : third->transform()->Find("Parts")->Children())
        if (auto* p = child->GetComponent<SoShapeScriptPart>(); p && FindPointOn(p, onPart)) {
            part = p;
            break;
        }
    ASSERT_TRUE(part);
    Tap(onPart);
    ASSERT_NE(part->targetColor, Color::white());
    Tap(CentreOfUI("UndoButton"));
    ExpectNearColor(part->targetColor, Color::white());
    ExpectNearColor(wall->targetColor, paint);
    // One fill leaves the pointer at 0. An undo that went to the first picture's history instead
    // would move it, and would also change the wall's colour.
    EXPECT_EQ(AreaScript::At(0)->GetHistory()->GetPointer(), 0) << "the first picture's history is untouched";
}

TEST_F(GameSceneTest, TheCameraButtonHandsOverTheDrawingWithTheLogoAndWithoutTheControls) {
    // Made before the button is pressed, so that it is there to record the hand-over.
    Testing::RecordingPrintHost host;
    GameObject* picture = ShapesManager::instance->shapes[0].gameTemplate.Get();
    auto* wall = picture->transform()->Find("Parts/wall")->GetComponent<SoShapeScriptPart>();
    Vector2 wallAt, toolAt = CentreOfUI("FillBucket");
    ASSERT_TRUE(FindPointOn(wall, wallAt));
    Image before = render->CaptureScreen();
    const Color32 background = ToColor32(Camera::main()->backgroundColor);
    auto at = [](const Image& image, Vector2 screen) {
        return image.GetPixel(int(screen.x), kHeight - 1 - int(screen.y));
    };
    // The logo's cream: nowhere on the screen before.
    auto cream = [](const Image& image) {
        int n = 0;
        // Adds the distances of the three channels and counts a pixel when the sum is below 6:
        // (254, 243, 222) gives 1 + 1 + 2 = 4 and counts, (250, 244, 223) gives 5 + 0 + 1 = 6 and
        // does not.
        for (const Color32& c : image.Pixels())
            n += std::abs(c.r - 255) + std::abs(c.g - 244) + std::abs(c.b - 224) < 6;
        return n;
    };
    // These two make the later checks meaningful: the tool bar must differ from the background
    // now, and the cream must be absent, before one can be seen to go and the other to appear.
    ASSERT_NE(at(before, toolAt), background);
    ASSERT_EQ(cream(before), 0);

    Tap(CentreOfUI("PrintButton"));
    EXPECT_TRUE(WebScriptPrint::isRunning);
    // Find does not return the canvas while it is switched off, so button positions cannot be
    // looked up by name until the capture ends.
    EXPECT_FALSE(GameObject::Find("Canvas")) << "the controls are away";
    Frames(1);
    EXPECT_TRUE(GameObject::Find("White")) << "the flash";
    EXPECT_TRUE(GameObject::Find("one shot audio")) << "the shutter";
    Tap(wallAt); // drawing during the capture does nothing
    // Lets the capture finish; the lines below need the recorded picture and the controls back in
    // place.
    Frames(60);

    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_TRUE(Utility::IsImageName(host.calls[0].imageName)) << host.calls[0].imageName;
    Image shot = host.Picture(0);
    Keep(shot);
    ASSERT_EQ(shot.Width(), kWidth);
    ASSERT_EQ(shot.Height(), kHeight);
    EXPECT_EQ(at(shot, toolAt), background) << "no tool bar in the picture";
    EXPECT_EQ(at(shot, CentreOfUI("UndoButton")), background) << "no top bar";
    // An exact match with the picture from before the button also shows that the tap during the
    // capture left no paint in it.
    EXPECT_EQ(at(shot, wallAt), at(before, wallAt)) << "the drawing is";
    EXPECT_GT(cream(shot), 200) << "and the logo";

    EXPECT_FALSE(WebScriptPrint::isRunning);
    EXPECT_TRUE(GameObject::Find("Canvas") && GameObject::Find("Cursor"));
    EXPECT_FALSE(GameObject::Find("BottomLogo"));
    ExpectNearColor(wall->targetColor, Color::white());
    Frames(30);
    // Searches the live screen again, since the logo belongs in the handed-over picture and must
    // not stay in the scene.
    EXPECT_EQ(cream(render->CaptureScreen()), 0);
    Tap(wallAt); // and drawing works again
    // Proves that the same tap which did nothing during the capture does fill the wall now, so the
    // lock was lifted.
    EXPECT_NE(ToColor32(wall->targetColor), ToColor32(Color::white()));
}

} // namespace
} // namespace Korvane::Crellune::Logic
