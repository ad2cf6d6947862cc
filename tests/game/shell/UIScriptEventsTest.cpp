// The UI hub's handlers for tools, gate flags, undo / redo and the picture buttons.
#include "game/drawing/DrawingRig.h"
#include "game/history/History.h"
#include "game/shell/ConfirmScriptDialog.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

using Engine::GameObject;

// Calls the hub's click and pointer handlers directly and checks the state they share: the
// manager's current tool and content, the static gate flags of GameScriptManager, the camera drag
// and the picture's history pool. The tool tests build their tools, give one to AddManager and
// Step a frame before clicking, so that a manager with a current tool is in place. The dialog
// fixture further down derives from this one and adds a confirm dialog, one picture and one pooled
// stroke. The gate is usually set by hand just before a call, so that its value afterwards shows
// what that call did.
class UIScriptEventsTest : public DrawingRig {};

TEST_F(UIScriptEventsTest, ChoosingAToolSelectsItsContentAndSwitchesTheDragOnlyForTheHand) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 4);
    Tool* bucket = MakeTool("Bucket", ToolFeature::Fill, 4);
    Tool* hand = MakeTool("Hand", ToolFeature::Hand, 0, /*useAsCursor=*/true);
    // 3 is the last of the four contents, so it is also in range for the crayon, whose icon has to
    // move to c3 when the bucket is chosen.
    bucket->selectedContentIndex = 3;
    AddManager(a);
    Step();

    // The hand goes first so that the drag is really on; the bucket's click then has to switch it
    // off instead of finding it off already.
    hub->ToolClickEvent(hand);
    EXPECT_TRUE(CameraScriptDrag::isRunning);
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "Hand-icon") << "a cursor tool's icon is the cursor";

    hub->ToolClickEvent(bucket);
    EXPECT_FALSE(CameraScriptDrag::isRunning);
    EXPECT_EQ(manager->currentTool.Get(), bucket);
    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(bucket, 3));
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "Bucket/c3");
    EXPECT_EQ(SpriteName(IconOf(a)), "CrayonA/c3") << "icons follow the new tool's index";
    // The running scale follows the selection: the tool that was left loses it and the new one
    // gains it.
    EXPECT_FALSE(RunScale(hand));
    EXPECT_TRUE(RunScale(bucket));

    // A click without a tool leaves the bucket current.
    hub->ToolClickEvent(nullptr);
    EXPECT_EQ(manager->currentTool.Get(), bucket);
}

TEST_F(UIScriptEventsTest, AToolWhoseIndexIsOutsideItsContentsSelectsNoContent) {
    // Valid indices for four contents are 0 to 3, so -1 and 4 are the nearest wrong values on
    // either side.
    for (int index : {-1, 4}) {
        SCOPED_TRACE(index);
        Tool* a = MakeTool("CrayonA", ToolFeature::Line, 4);
        Tool* b = MakeTool("CrayonB", ToolFeature::Line, 4);
        AddManager(a);
        Step();
        ToolScriptContent* before = manager->currentToolContent.Get();
        // Without this check, the comparison after the click could pass with null on both sides.
        ASSERT_TRUE(before);
        b->selectedContentIndex = index;

        hub->ToolClickEvent(b);

        EXPECT_EQ(manager->currentTool.Get(), b);
        // The tool changes but the content stays the one chosen before, and the crayon's icon
        // stays at c0, so a bad index is not passed on to the other tools.
        EXPECT_EQ(manager->currentToolContent.Get(), before);
        EXPECT_EQ(SpriteName(IconOf(a)), "CrayonA/c0");
        // The second round builds its own manager and tools, so those of the first are destroyed
        // and a frame is run before it starts.
        Engine::Destroy(manager->gameObject());
        Engine::Destroy(a->gameObject());
        Engine::Destroy(b->gameObject());
        Step();
    }
}

TEST_F(UIScriptEventsTest, AToolUsedAsContentBringsItsOwnContent) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 2);
    Tool* eraser = MakeTool("Eraser", ToolFeature::Line, 0);
    eraser->useAsToolContent = true;
    // The eraser is made with no contents of its own to index, so the only content it can bring is
    // this component on its own object.
    ToolScriptContent* own = eraser->gameObject()->AddComponent<ToolScriptContent>();
    AddManager(a);
    Step();

    hub->ToolClickEvent(eraser);
    EXPECT_EQ(manager->currentToolContent.Get(), own);
}

TEST_F(UIScriptEventsTest, GateAndPointerFlags) {
    hub->OnPointerEnterDrawArea();
    EXPECT_TRUE(GameScriptManager::pointerInDrawArea);
    hub->OnPointerExitDrawArea();
    EXPECT_FALSE(GameScriptManager::pointerInDrawArea);

    hub->EnableGameManager();
    hub->OnDrawAreaClickDown();
    // The first call to close comes during a held press and is refused; the same call after the
    // release goes through.
    hub->DisableGameManager();
    EXPECT_TRUE(GameScriptManager::interactable) << "a held press on the drawing area keeps the gate";
    hub->OnDrawAreaClickUp();
    EXPECT_FALSE(GameScriptManager::clickDownOnDrawArea);
    hub->DisableGameManager();
    EXPECT_FALSE(GameScriptManager::interactable);
}

TEST_F(UIScriptEventsTest, RedoClosesTheGateOnlyWhenThereIsAHistory) {
    GameScriptManager::interactable = true;
    // With no history in the scene, both handlers must leave the open gate as it is.
    hub->UndoClickEvent();
    hub->RedoClickEvent();
    EXPECT_TRUE(GameScriptManager::interactable);

    // This history is new and has no entries, so its presence alone is enough for redo to close
    // the gate.
    GameObject::Create("Picture Contents")->AddComponent<History>();
    hub->RedoClickEvent();
    EXPECT_FALSE(GameScriptManager::interactable);
}

TEST_F(UIScriptEventsTest, PictureButtonsStepWithWrapAround) {
    ShapesManager* shapes = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
    for (int i = 0; i < 3; ++i) shapes->shapes.push_back({true, GameObject::CreateTemplate("P" + std::to_string(i))});
    hub->NextButtonClickEvent(); // no manager in the scene yet: nothing
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 0);

    AddManager(MakeTool("Bucket", ToolFeature::Fill, 1));
    Step();
    // With three pictures the indices are 0 to 2: one step back from 0 wraps to 2, and one step
    // forward from 2 wraps to 0.
    hub->PreviousButtonClickEvent();
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 2);
    hub->NextButtonClickEvent();
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 0);
}

// The clear question: a dialog with answer buttons below a card, over one picture with a stroke.
class TrashDialogTest : public UIScriptEventsTest {
  protected:
    ConfirmScriptDialog* dialog = nullptr;
    GameObject* card = nullptr;
    // A Ref turns false once its object is destroyed, which is how the tests see that clearing
    // removed the stroke; a raw pointer could not show that.
    Engine::Ref<GameObject> stroke;

    void SetUp() override {
        UIScriptEventsTest::SetUp();
        ShapesManager* shapes = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
        shapes->shapes.push_back({true, GameObject::CreateTemplate("Cat")});
        GameObject::Create("UndoButton")->AddComponent<Engine::UI::Button>();
        GameObject::Create("RedoButton")->AddComponent<Engine::UI::Button>();
        AddManager(MakeTool("Bucket", ToolFeature::Fill, 1));

        GameObject* d = GameObject::Create("TrashConfirmDialog");
        d->AddComponent<Engine::Animator>()->runtimeAnimatorController = DialogParameters();
        dialog = d->AddComponent<ConfirmScriptDialog>();
        // The card puts a level between the buttons and the dialog, so a handler that looked only
        // at a button's direct parent would not find the dialog.
        card = GameObject::Create("Card", d->transform());
        for (const char* name : {"YesButton", "NoButton", "OtherButton"})
            GameObject::Create(name, card->transform());
        Step();

        DrawingContents* state = AreaScript::At(0);
        ASSERT_TRUE(state);
        stroke = GameObject::Create("Line", state->transform());
        // This single entry is what PoolSize counts: 1 until a yes, 0 after it.
        state->GetHistory()->AddToPool({History::EType::Object, stroke->transform(), {}, 1});
    }

    // The controller has the two triggers but no states, so the tests read the dialog's visible
    // flag and not an animation state.
    static std::shared_ptr<Engine::AnimatorController> DialogParameters() {
        auto c = std::make_shared<Engine::AnimatorController>("Dialog");
        c->AddParameter("On", Engine::AnimatorControllerParameterType::Trigger);
        c->AddParameter("Off", Engine::AnimatorControllerParameterType::Trigger);
        return c;
    }
    GameObject* Button(const char* name) const { return card->transform()->Find(name)->gameObject(); }
    int PoolSize() const { return AreaScript::At(0)->GetHistory()->GetPoolSize(); }
};

TEST_F(TrashDialogTest, OpeningClosesTheGateUnlessAPressOnTheDrawingIsHeld) {
    GameScriptManager::interactable = true;
    GameScriptManager::clickDownOnDrawArea = true;
    hub->ShowTrashConfirmDialog();
    EXPECT_TRUE(GameScriptManager::interactable);
    EXPECT_TRUE(dialog->visible);

    // The dialog is still visible from the first call; with the press gone, showing it again
    // closes the gate.
    GameScriptManager::clickDownOnDrawArea = false;
    hub->ShowTrashConfirmDialog();
    EXPECT_FALSE(GameScriptManager::interactable);
}

TEST_F(TrashDialogTest, EachAnswerHidesTheDialogAndOnlyYesClears) {
    struct Case {
        const char* button;
        const char* logLine; // nullptr: no line
        bool clears;
    } cases[] = {
        {"NoButton", "Trash Confirm Dialog : No button clicked", false},
        {"OtherButton", nullptr, false},
        {"YesButton", "Trash Confirm Dialog : Yes button clicked", true},
    };
    // Yes has to come last: it empties the pool and destroys the stroke, and the two cases before
    // it need both intact.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        hub->ShowTrashConfirmDialog();
        // Cleared after the dialog is shown, so the log checks cover only the answer.
        log.Clear();
        hub->TrashConfirmDialogEvent(Button(c.button));
        EXPECT_FALSE(dialog->visible);
        if (c.logLine)
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, c.logLine));
        else
            EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(PoolSize(), c.clears ? 0 : 1);
        // The pool is checked straight after the answer, but the stroke only after a frame, when
        // its destruction has taken effect.
        Step();
        EXPECT_EQ(static_cast<bool>(stroke), !c.clears) << "the stroke is destroyed by clearing";
    }
}

// The answer gives the gate back to a press held on the drawing area, and keeps it closed
// otherwise: the press that answered must not reach the drawing.
TEST_F(TrashDialogTest, AnsweringOpensTheGateOnlyForAPressHeldOnTheDrawing) {
    // Without a press, showing the dialog closes the gate and the answer leaves it closed; with a
    // press held, the gate is open after the answer. The expected value is therefore the flag
    // itself.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        GameScriptManager::clickDownOnDrawArea = held;
        GameScriptManager::interactable = true;
        hub->ShowTrashConfirmDialog();
        hub->TrashConfirmDialogEvent(Button("NoButton"));
        EXPECT_EQ(GameScriptManager::interactable, held);
    }
}

TEST_F(TrashDialogTest, NoButtonDoesNothingAndAButtonOutsideADialogStillAnswers) {
    hub->ShowTrashConfirmDialog();
    // Showing the dialog has closed the gate, so it is opened again here; otherwise a null answer
    // that closed it would go unnoticed.
    GameScriptManager::interactable = true;
    hub->TrashConfirmDialogEvent(nullptr);
    EXPECT_TRUE(dialog->visible);
    EXPECT_TRUE(GameScriptManager::interactable) << "no button: the gate is left alone";

    // This object has no parent and shares only its name with the real button, so the name alone
    // decides the answer.
    GameObject* stray = GameObject::Create("YesButton");
    hub->TrashConfirmDialogEvent(stray);
    EXPECT_TRUE(dialog->visible) << "no dialog above the button: none is hidden";
    EXPECT_FALSE(GameScriptManager::interactable) << "the gate is handed back all the same";
    EXPECT_EQ(PoolSize(), 0) << "a yes is a yes wherever the button sits";
}

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
