// The game manager's per-frame driver: cursor, drawing gate, dispatch by feature, picture keys,
// touch rules and the cursor's looks.
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/drawing/DrawingRig.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

using Engine::GameObject;
using Engine::KeyCode;
using Engine::Vector3;

// The tolerance is absolute and applies to each axis separately, so a failure names the axis that
// is off. Angles need a looser one, since they are read back from a quaternion.
void ExpectVec(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Most checks read the cursor's scale as evidence: it takes the pressed size when a press has
// reached the feature and the default size again after the release.
class GameScriptManagerTest : public DrawingRig {
protected:
    // A fill tool with one colour and the manager started, gate closed, cursor scale (1.2, 1.2, 1).
    Tool* StartWithFillTool(ToolFeature feature = ToolFeature::Fill) {
        // Set before the manager starts, because start-up derives the pressed size from the scale
        // it finds.
        cursor->transform()->localScale = {1.2f, 1.2f, 1};
        Tool* tool = MakeTool("Bucket", feature, 1);
        AddManager(tool);
        // Runs the start-up, which closes the gate. A test therefore has to set `interactable`
        // after this helper; a value set earlier is lost.
        Step();
        return tool;
    }
    // The cursor is expected on the z = 0 plane, so the depth that the camera conversion returns
    // is dropped.
    Vector3 WorldAt(float x, float y) const {
        Vector3 w = camera->ScreenToWorldPoint({x, y, 0});
        return {w.x, w.y, 0};
    }

    // A catalogue of `count` pictures (templates without parts), index 0 shown.
    void MakeCatalogue(int count) {
        ShapesManager* shapes = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
        for (int i = 0; i < count; ++i)
            shapes->shapes.push_back({true, GameObject::CreateTemplate("Picture" + std::to_string(i))});
    }
    // Needs MakeCatalogue first: SetUp leaves `instance` empty, and this dereferences it.
    int Shown() const { return ShapesManager::instance->lastSelectedShape; }
};

// Each flag and object starts in the opposite state to the one expected, so the checks cannot pass
// on defaults alone.
TEST_F(GameScriptManagerTest, StartUpDerivesThePressedCursorSizeAndClosesTheGate) {
    GameScriptManager::interactable = true;
    GameScriptManager::clickDownOnDrawArea = true;
    // The magnifier's output starts shown, the counter hidden (as a scene change leaves it).
    GameObject* zoom = GameObject::Create("CursorZoomOutput");
    zoom->AddComponent<Engine::UI::RectTransform>();
    auto* zoomImage = zoom->AddComponent<Engine::UI::RawImage>();
    GameObject* counter = GameObject::Create("ShapeOrder");
    counter->AddComponent<Engine::UI::RectTransform>();
    ShapesCanvas::shapeOrder = counter->AddComponent<Engine::UI::Text>();
    counter->SetActive(false);
    cursor->transform()->localScale = {1.2f, 1.2f, 1};
    AddManager(MakeTool("Bucket", ToolFeature::Fill, 1))->CursorZoomOutput = zoomImage;
    Step();
    EXPECT_FALSE(zoom->activeSelf()) << "the magnifier shows only while a stroke is drawn";
    EXPECT_TRUE(counter->activeSelf());
    ExpectVec(manager->GetCursorDefaultSize(), {1.2f, 1.2f, 1});
    // The default size divided by 1.2: 1.2 / 1.2 = 1 for x and y, and 1 / 1.2 = 0.8333333 for z.
    ExpectVec(manager->GetCursorClickSize(), {1, 1, 0.8333333f});
    EXPECT_FALSE(GameScriptManager::interactable);
    EXPECT_FALSE(GameScriptManager::clickDownOnDrawArea);
    EXPECT_EQ(SpriteName(cursor->GetComponent<Engine::SpriteRenderer>()->sprite), "arrow");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Ads: initialise"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Ads: hide banner"));
}

TEST_F(GameScriptManagerTest, ThePressReachesTheFillOnlyThroughAnOpenGate) {
    // `gate`, `snapshot` and `tool` are the conditions at the moment of the press; `reaches` says
    // whether the fill should see it.
    struct Case {
        const char* name;
        bool gate, snapshot, tool;
        bool reaches;
    };
    // The first row is the working case and each later row spoils a single condition, so a failure
    // points at the check responsible.
    const Case cases[] = {{"open", true, false, true, true},
                          {"closed gate", false, false, true, false},
                          {"snapshot running", true, true, true, false},
                          {"no tool", true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithFillTool();
        if (!c.tool) manager->currentTool.Reset();
        GameScriptManager::interactable = c.gate;
        WebScriptPrint::isRunning = c.snapshot;

        // The move and the press are queued together, so one frame has to both place the cursor
        // and handle the press.
        input.MouseMove(300, 200);
        input.MouseDown(300, 200);
        Step();

        // Checked in every case: the cursor follows the pointer even when the press is held back.
        ExpectVec(cursor->transform()->position(), WorldAt(300, 200));
        ExpectVec(cursor->transform()->localScale, c.reaches ? Vector3{1, 1, 0.8333333f} : Vector3{1.2f, 1.2f, 1});
        input.MouseUp(300, 200);
        // Lets the release go through, so the next case starts with the button up.
        Step();
        WebScriptPrint::isRunning = false;
        // Destruction is completed by the Step below, so the next case's manager does not run
        // beside this one.
        Engine::Destroy(manager->gameObject());
        Step();
    }
}

TEST_F(GameScriptManagerTest, ReleaseIsDeliveredAndClosesTheGateInTheSameFrame) {
    StartWithFillTool();
    GameScriptManager::interactable = true;
    input.MouseDown(100, 100);
    Step();
    ExpectVec(cursor->transform()->localScale, {1, 1, 0.8333333f});

    input.MouseUp(100, 100);
    Step();
    // The size going back shows that the fill received the release. Had the gate closed first, the
    // cursor would have stayed at its pressed size.
    ExpectVec(cursor->transform()->localScale, {1.2f, 1.2f, 1});
    EXPECT_FALSE(GameScriptManager::interactable);

    // The next press is not seen until the UI opens the gate again.
    input.MouseDown(100, 100);
    Step();
    ExpectVec(cursor->transform()->localScale, {1.2f, 1.2f, 1});
}

// A finger held on the drawing, another taps the snapshot button, the first lifts while the
// snapshot runs: the gate closes all the same, so the next press (on a button, say) draws nothing.
TEST_F(GameScriptManagerTest, AReleaseDuringASnapshotStillClosesTheGate) {
    StartWithFillTool();
    GameScriptManager::interactable = true;
    input.MouseDown(100, 100);
    Step();
    // The snapshot starts between press and release, so the release arrives while it is running.
    // Just the gate is checked afterwards, not the cursor's size.
    WebScriptPrint::isRunning = true;
    input.MouseUp(100, 100);
    Step();
    WebScriptPrint::isRunning = false;
    EXPECT_FALSE(GameScriptManager::interactable);
}

TEST_F(GameScriptManagerTest, TheHandToolPassesNothingToAFeature) {
    StartWithFillTool(ToolFeature::Hand);
    GameScriptManager::interactable = true;
    input.MouseDown(100, 100);
    Step();
    // The gate is open and a tool is set, so the unchanged size comes from the Hand feature alone.
    ExpectVec(cursor->transform()->localScale, {1.2f, 1.2f, 1});
    input.MouseUp(100, 100);
    Step();
    EXPECT_FALSE(GameScriptManager::interactable) << "the release still closes the gate";
}

TEST_F(GameScriptManagerTest, ArrowKeysStepThroughPicturesOnlyWhileTheGateIsOpenOnADesktop) {
    MakeCatalogue(3);
    StartWithFillTool();

    input.Key(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(Shown(), 0) << "gate closed";

    // No pointer release happens in this test, so the gate stays open for all the key presses that
    // follow.
    GameScriptManager::interactable = true;
    input.Key(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(Shown(), 1);

    input.Key(KeyCode::LeftArrow);
    Step();
    EXPECT_EQ(Shown(), 0);

    // From picture 0, the right arrow alone leads to 1. Had both keys acted, the two moves would
    // have cancelled out and left 0.
    input.Key(KeyCode::LeftArrow);
    input.Key(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(Shown(), 1) << "both keys act as the right arrow alone";

    Engine::Input::SetMobilePlatform(true);
    input.Key(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(Shown(), 1) << "keys are ignored on a mobile platform";
}

TEST_F(GameScriptManagerTest, OnATouchDeviceTheCursorFollowsTheFirstTouchOrSitsAtTheBottomLeftCorner) {
    StartWithFillTool();
    Engine::Input::SetMobilePlatform(true);
    input.MouseMove(500, 500); // the mouse does not count on a touch device
    Step();
    // With no finger down the cursor goes to screen point (0, 0), not to the mouse at (500, 500).
    ExpectVec(cursor->transform()->position(), WorldAt(0, 0));

    // Fill reacts to the first touch even with a second finger down.
    GameScriptManager::interactable = true;
    // Two fingers at different x positions: a cursor at 400 rather than 600 proves that the first
    // touch is the one followed.
    input.TouchDown(1, 400, 300);
    input.TouchDown(2, 600, 300);
    Step();
    ExpectVec(cursor->transform()->position(), WorldAt(400, 300));
    ExpectVec(cursor->transform()->localScale, {1, 1, 0.8333333f});

    // The second finger is still down here, so the gate must close on the first touch's release
    // without waiting for all fingers to lift.
    input.TouchUp(1, 400, 300);
    Step();
    ExpectVec(cursor->transform()->localScale, {1.2f, 1.2f, 1});
    EXPECT_FALSE(GameScriptManager::interactable) << "the first touch's release closes the gate";
}

TEST_F(GameScriptManagerTest, CursorLooksFollowTheArrowOrTheCurrentTool) {
    Tool* tool = StartWithFillTool();
    tool->cursorRotation = 50;
    manager->currentCursorSprite = MakeSprite("bucket-red");
    auto* cursorRenderer = cursor->GetComponent<Engine::SpriteRenderer>();
    auto* shadowRenderer = shadow->GetComponent<Engine::SpriteRenderer>();

    hub->ChangeCursorToCurrentSprite();
    EXPECT_EQ(SpriteName(cursorRenderer->sprite), "bucket-red");
    EXPECT_EQ(SpriteName(shadowRenderer->sprite), "bucket-red");
    ExpectVec(cursor->transform()->localEulerAngles(), {0, 0, 50}, 1e-3f);

    // Tilted on all three axes to show that the arrow replaces z alone: x and y stay at 10 and 20,
    // while z goes from 30 to 300.
    cursor->transform()->localRotation = Engine::Quaternion::Euler(10, 20, 30);
    hub->ChangeCursorToArrow();
    EXPECT_EQ(SpriteName(cursorRenderer->sprite), "arrow");
    EXPECT_EQ(SpriteName(shadowRenderer->sprite), "arrow");
    ExpectVec(cursor->transform()->localEulerAngles(), {10, 20, 300}, 1e-3f);

    manager->SetCursorSprite(MakeSprite("other"));
    EXPECT_EQ(SpriteName(cursorRenderer->sprite), "other");
    EXPECT_EQ(SpriteName(shadowRenderer->sprite), "arrow") << "only the cursor itself changes";

    // The cursor shows "other" while the current sprite is still "bucket-red", so a change made
    // without a tool would be visible.
    manager->currentTool.Reset();
    manager->ChangeCursorToCurrentSprite();
    EXPECT_EQ(SpriteName(cursorRenderer->sprite), "other") << "nothing happens without a tool";
}

// The rig's cursor and shadow remain in the scene and just the manager's reference is cleared. If
// the manager fell back on finding a "Shadow" by name, it would repaint this one.
TEST_F(GameScriptManagerTest, WithoutACursorTheManagerStillWorksAndTouchesNoOtherSprite) {
    Tool* tool = MakeTool("Bucket", ToolFeature::Fill, 1);
    AddManager(tool)->cursor.Reset();
    shadow->GetComponent<Engine::SpriteRenderer>()->sprite = MakeSprite("shadow");
    Step();
    GameScriptManager::interactable = true;
    // Press and release fall within a single Step, and the gate still has to be closed at the end
    // of it.
    input.Click(10, 10);
    Step();
    EXPECT_FALSE(GameScriptManager::interactable) << "the release still closes the gate";
    manager->currentCursorSprite = MakeSprite("bucket-red");
    manager->ChangeCursorToCurrentSprite();
    manager->ChangeCursorToArrow();
    // A null sprite with no cursor to put it on must also pass without effect.
    manager->SetCursorSprite(nullptr);
    EXPECT_EQ(SpriteName(shadow->GetComponent<Engine::SpriteRenderer>()->sprite), "shadow");
    EXPECT_EQ(SpriteName(cursor->GetComponent<Engine::SpriteRenderer>()->sprite), "<none>");
}

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
