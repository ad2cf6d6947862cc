// The UI hub's handlers for tools, gate flags, undo / redo and the picture buttons.
#include "game/drawing/DrawingRig.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

using Engine::GameObject;

class UIScriptEventsTest : public DrawingRig {};

TEST_F(UIScriptEventsTest, ChoosingAToolSelectsItsContentAndSwitchesTheDragOnlyForTheHand) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 4);
    Tool* bucket = MakeTool("Bucket", ToolFeature::Fill, 4);
    Tool* hand = MakeTool("Hand", ToolFeature::Hand, 0, /*useAsCursor=*/true);
    bucket->selectedContentIndex = 3;
    AddManager(a);
    Step();

    hub->ToolClickEvent(hand);
    EXPECT_TRUE(CameraScriptDrag::isRunning);
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "Hand-icon") << "a cursor tool's icon is the cursor";

    hub->ToolClickEvent(bucket);
    EXPECT_FALSE(CameraScriptDrag::isRunning);
    EXPECT_EQ(manager->currentTool.Get(), bucket);
    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(bucket, 3));
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "Bucket/c3");
    EXPECT_EQ(SpriteName(IconOf(a)), "CrayonA/c3") << "icons follow the new tool's index";
    EXPECT_FALSE(RunScale(hand));
    EXPECT_TRUE(RunScale(bucket));

    hub->ToolClickEvent(nullptr);
    EXPECT_EQ(manager->currentTool.Get(), bucket);
}

TEST_F(UIScriptEventsTest, AToolWhoseIndexIsOutsideItsContentsSelectsNoContent) {
    for (int index : {-1, 4}) {
        SCOPED_TRACE(index);
        Tool* a = MakeTool("CrayonA", ToolFeature::Line, 4);
        Tool* b = MakeTool("CrayonB", ToolFeature::Line, 4);
        AddManager(a);
        Step();
        ToolScriptContent* before = manager->currentToolContent.Get();
        ASSERT_TRUE(before);
        b->selectedContentIndex = index;

        hub->ToolClickEvent(b);

        EXPECT_EQ(manager->currentTool.Get(), b);
        EXPECT_EQ(manager->currentToolContent.Get(), before);
        EXPECT_EQ(SpriteName(IconOf(a)), "CrayonA/c0");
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
    hub->DisableGameManager();
    EXPECT_TRUE(GameScriptManager::interactable) << "a held press on the drawing area keeps the gate";
    hub->OnDrawAreaClickUp();
    EXPECT_FALSE(GameScriptManager::clickDownOnDrawArea);
    hub->DisableGameManager();
    EXPECT_FALSE(GameScriptManager::interactable);
}

TEST_F(UIScriptEventsTest, RedoClosesTheGateOnlyWhenThereIsAHistory) {
    GameScriptManager::interactable = true;
    hub->UndoClickEvent();
    hub->RedoClickEvent();
    EXPECT_TRUE(GameScriptManager::interactable);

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
    hub->PreviousButtonClickEvent();
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 2);
    hub->NextButtonClickEvent();
    EXPECT_EQ(ShapesManager::instance->lastSelectedShape, 0);
}

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
