/*
 * Drives the UI event system with scripted mouse and touch input and checks which objects receive
 * which events, and in what order. Each test queues input, calls Frame to have it delivered, then
 * compares the journal that button and trigger listeners append to. The journal, updateSaw and
 * pressSeenByUi live at namespace scope so that listeners without captures can reach them, and
 * SetUp resets them because they outlast a single test. Positions are in pixels with y growing
 * upwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Raycaster.h"

using namespace UiTestKit;

namespace {

std::vector<std::string> journal;

// A trigger that writes every pointer event it gets into the journal.
EventTrigger* Record(GameObject* o, const std::string& name, std::initializer_list<EventTriggerType> types) {
    auto* t = o->AddComponent<EventTrigger>();
    // Indexed by the integer value of EventTriggerType, so the order here must match the
    // enumerators; a mismatch would mislabel events in the journal.
    const char* names[] = {"enter", "exit", "down", "up", "click", "init", "begin", "drag", "end", "scroll"};
    for (EventTriggerType type : types) {
        std::string label = name + "." + names[static_cast<int>(type)];
        // The label is captured by value because the listener runs long after this loop iteration
        // has ended.
        t->Get(type).AddListener([label](PointerEventData&) { journal.push_back(label); });
    }
    return t;
}

// Reads a flag in Update: did the UI handle the press before behaviours ran?
bool pressSeenByUi = false;
std::vector<std::string> updateSaw;
class GateReader : public Behaviour {
    KORVANE_COMPONENT(GateReader)
public:
    void Update() override {
        // GetMouseButtonDown holds only in the frame of the press, so one press adds one entry.
        // The entry records what the flag was at the moment Update ran.
        if (Input::GetMouseButtonDown(0)) updateSaw.push_back(pressSeenByUi ? "gate open" : "gate closed");
    }
};

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        journal.clear();
        updateSaw.clear();
        pressSeenByUi = false;
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, ClickReachesOnlyTheTopmostButton) {
    // Lower covers x 100..300, y 100..200 and Upper covers x 250..450, y 150..250, so (275, 175)
    // lies in both. All four clicks are queued before a single Frame, which delivers them in the
    // order they were queued.
    MakeButton("Lower", canvas->transform(), 100, 100, 200, 100, &journal);
    MakeButton("Upper", canvas->transform(), 250, 150, 200, 100, &journal); // later sibling: on top
    input.Click(275, 175); // overlap
    input.Click(120, 120); // lower only
    input.Click(420, 230); // upper only
    input.Click(600, 500); // nothing
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Upper.click", "Lower.click", "Upper.click"}));
}

TEST_F(EventSystemTest, ACanvasSortedAboveWinsOverALaterOne) {
    Canvas* top = MakeCanvas("Top", 5);
    MakeButton("OnTop", top->transform(), 100, 100, 100, 100, &journal);
    MakeButton("Below", canvas->transform(), 100, 100, 100, 100, &journal); // made later, order 0
    input.Click(150, 150);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"OnTop.click"}));
    journal.clear();
    // With -1 against the other canvas's 0 the order flips, and the same click now reaches the
    // other button. The change takes effect without rebuilding either canvas.
    top->sortingOrder = -1;
    input.Click(150, 150);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Below.click"}));
}

TEST_F(EventSystemTest, NoClickWhileNotInteractable) {
    Button* b = MakeButton("Undo", canvas->transform(), 100, 100, 100, 100, &journal);
    b->interactable = false;
    input.Click(150, 150);
    Frame();
    EXPECT_TRUE(journal.empty());
    // The disabled button still takes the raycast: nothing below it is clicked either.
    EXPECT_EQ(RaycastTopmost({150, 150}).gameObject.Get(), b->gameObject());
    // Interactability is looked at when the input is delivered, so switching it back on is enough
    // for the next click to work.
    b->interactable = true;
    input.Click(150, 150);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Undo.click"}));

    // A group switched to not interactable disables every button below it.
    journal.clear();
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    input.Click(150, 150);
    Frame();
    EXPECT_TRUE(journal.empty());
    // A group that does not block raycasts lets the pointer through to what lies below.
    group->interactable = true;
    // Interactable is restored first, so blocksRaycasts is the only setting that differs from the
    // working state. With the sole button ignored by the raycast nothing is left to hit, and the
    // result is invalid.
    group->blocksRaycasts = false;
    EXPECT_FALSE(RaycastTopmost({150, 150}).IsValid());
}

TEST_F(EventSystemTest, TriggerSeesEnterDownUpExitInOrder) {
    // A fully transparent image still receives pointer events. This one spans y 100..600, which
    // puts (400, 50) outside it.
    UI::Image* area = MakeImage("DrawArea", canvas->transform(), 0, 100, 800, 500, Color::clear());
    Record(area->gameObject(), "area",
           {EventTriggerType::PointerEnter, EventTriggerType::PointerExit, EventTriggerType::PointerDown,
            EventTriggerType::PointerUp, EventTriggerType::PointerClick});
    input.MouseMove(400, 50); // below the area
    Frame();
    input.MouseMove(400, 300);
    Frame();
    input.MouseDown(400, 300);
    Frame();
    // The pointer moves about 28 px between press and release, yet the click is still delivered
    // because the release lands on the object that was pressed.
    input.MouseMove(420, 320);
    input.MouseUp(420, 320);
    Frame();
    input.MouseMove(400, 50);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"area.enter", "area.down", "area.up", "area.click", "area.exit"}));

    // A touch enters on its press and leaves when lifted.
    journal.clear();
    input.TouchDown(3, 200, 300);
    Frame();
    // Lifting the finger alone produces the exit; unlike the mouse, no later move away is needed.
    input.TouchUp(3, 200, 300);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"area.enter", "area.down", "area.up", "area.click", "area.exit"}));
}

TEST_F(EventSystemTest, UpGoesToThePressOwnerEvenWhenReleasedElsewhere) {
    UI::Image* area = MakeImage("DrawArea", canvas->transform(), 0, 100, 800, 500, Color::clear());
    Record(area->gameObject(), "area", {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick});
    input.MouseDown(400, 300);
    input.MouseMove(400, 50);
    input.MouseUp(400, 50);
    Frame();
    // The up event follows the press to its owner although the pointer is at y = 50, below the
    // area. The click is missing because it also needs the release to be over that owner.
    EXPECT_EQ(journal, (std::vector<std::string>{"area.down", "area.up"}));
}

TEST_F(EventSystemTest, EventsRunBeforeUpdateInTheFrameOfThePress) {
    UI::Image* area = MakeImage("DrawArea", canvas->transform(), 0, 0, 800, 600, Color::clear());
    // The listener raises the flag while events are dispatched. Had Update run first, GateReader
    // would have recorded "gate closed".
    area->gameObject()->AddComponent<EventTrigger>()->Get(EventTriggerType::PointerDown).AddListener(
        [](PointerEventData&) { pressSeenByUi = true; });
    GameObject::Create("Manager")->AddComponent<GateReader>();
    Frame(); // the reader starts
    input.MouseDown(300, 300);
    Frame();
    EXPECT_EQ(updateSaw, (std::vector<std::string>{"gate open"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameAreBothDelivered) {
    Button* b = MakeButton("Tool", canvas->transform(), 100, 100, 100, 100, &journal);
    // The trigger sits on the same object as the Button, and both receive the pointer events. The
    // button's own click is journalled after the trigger's down and up.
    Record(b->gameObject(), "tool", {EventTriggerType::PointerDown, EventTriggerType::PointerUp});
    input.Click(150, 150);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"tool.down", "tool.up", "Tool.click"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    // Entering a child enters its parent too; moving between siblings keeps the parent entered.
    UI::Image* panel = MakeImage("Panel", canvas->transform(), 100, 100, 400, 200);
    // Child positions are relative to the panel's lower-left corner: A covers x 100..200 and B
    // covers x 300..400 in canvas pixels, both at y 100..200.
    UI::Image* a = MakeImage("A", panel->transform(), 0, 0, 100, 100);
    UI::Image* b = MakeImage("B", panel->transform(), 200, 0, 100, 100);
    Record(panel->gameObject(), "panel", {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    Record(a->gameObject(), "a", {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    Record(b->gameObject(), "b", {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    input.MouseMove(150, 150);
    input.MouseMove(350, 150);
    input.MouseMove(250, 250); // panel only
    input.MouseMove(700, 500); // outside
    Frame();
    // Enter and exit run from the child outwards, so a comes before panel and b.exit before
    // panel.exit. Going from a to b exits a before entering b and leaves the panel out, as it is
    // an ancestor of both. Each queued move is handled separately even though they share one
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.enter", "panel.enter", "a.exit", "b.enter", "b.exit", "panel.exit"}));
}

TEST_F(EventSystemTest, UiMovingUnderAStillPointerEntersAndExits) {
    UI::Image* dialog = MakeImage("Dialog", canvas->transform(), 100, 100, 200, 200);
    Record(dialog->gameObject(), "dialog", {EventTriggerType::PointerEnter, EventTriggerType::PointerExit});
    // The dialog starts hidden, so the pointer comes to rest at (150, 150) with nothing beneath
    // it. The next two frames have no queued input, so the enter and exit can only come from
    // checking again what lies under the resting pointer.
    dialog->gameObject()->SetActive(false);
    input.MouseMove(150, 150);
    Frame();
    dialog->gameObject()->SetActive(true);
    Frame();
    // The dialog now covers x 500..700, away from the pointer at x = 150.
    dialog->rectTransform()->SetAnchoredPosition({500, 100});
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog.enter", "dialog.exit"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsOnRelease) {
    UI::Image* handle = MakeImage("Handle", canvas->transform(), 100, 100, 300, 300);
    Record(handle->gameObject(), "h",
           {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick,
            EventTriggerType::InitializePotentialDrag, EventTriggerType::BeginDrag, EventTriggerType::Drag,
            EventTriggerType::EndDrag});
    input.MouseDown(200, 200);
    // The distance from the press is sqrt(5 * 5 + 3 * 3), about 5.8 px, so only the down and the
    // potential drag are reported.
    input.MouseMove(205, 203); // under the 10 px threshold
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"h.down", "h.init"}));
    journal.clear();
    // At 15 px from the press the threshold is passed, and this one move yields both h.begin and
    // h.drag. The move to x = 230 adds the second h.drag, and the release then gives up, click and
    // end in that order.
    input.MouseMove(215, 200);
    input.MouseMove(230, 200);
    input.MouseUp(230, 200);
    Frame();
    // The press owner is the drag handler, so it keeps its press; a click still follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"h.begin", "h.drag", "h.drag", "h.up", "h.click", "h.end"}));
}

TEST_F(EventSystemTest, DragOfAnOuterHandlerTakesThePressFromAButton) {
    UI::Image* list = MakeImage("List", canvas->transform(), 0, 0, 800, 600);
    Record(list->gameObject(), "list", {EventTriggerType::BeginDrag, EventTriggerType::Drag, EventTriggerType::EndDrag});
    Button* item = MakeButton("Item", list->transform(), 100, 100, 100, 100, &journal);
    // The item listens for down and up but not for drags, so the drag goes to the nearest ancestor
    // that handles it, the list.
    Record(item->gameObject(), "item", {EventTriggerType::PointerDown, EventTriggerType::PointerUp});
    input.MouseDown(150, 150);
    input.MouseMove(190, 150);
    input.MouseUp(190, 150);
    Frame();
    // The 40 px move starts the list's drag, and the item gets its up at that moment, before the
    // first list.drag and before the real release. Item.click never comes, although x = 190 is
    // still inside the button's 100..200; this keeps scrolling a list from clicking its items.
    EXPECT_EQ(journal, (std::vector<std::string>{"item.down", "list.begin", "item.up", "list.drag", "list.end"}));
}

TEST_F(EventSystemTest, EachTouchIsItsOwnPointer) {
    MakeButton("Left", canvas->transform(), 0, 0, 300, 300, &journal);
    MakeButton("Right", canvas->transform(), 400, 0, 300, 300, &journal);
    input.TouchDown(1, 100, 100);
    input.TouchDown(2, 500, 100);
    Frame();
    input.TouchUp(2, 500, 100);
    Frame();
    // Finger 1 pressed Left and is released over Right, so neither button has both its press and
    // its release. Finger 2 pressed and released on Right and clicks it, undisturbed by the other
    // finger still being down.
    input.TouchMove(1, 600, 100); // left finger slides onto the right button: no click anywhere
    input.TouchUp(1, 600, 100);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Right.click"}));
    // A touch pointer is dropped once its finger is lifted, so looking it up gives null.
    EXPECT_EQ(events.GetPointer(1), nullptr);
}

TEST_F(EventSystemTest, ButtonTintShowsHoverPressAndDisabled) {
    Button* b = MakeButton("Tool", canvas->transform(), 100, 100, 100, 100);
    // Without a fade the tint reaches its target within one Frame; otherwise the comparisons below
    // would meet colours halfway.
    b->colors.fadeDuration = 0;
    auto* img = b->gameObject()->GetComponent<UI::Image>();
    img->color = {1, 0, 0, 1}; // content's colour is never overwritten by the look
    Frame();
    EXPECT_EQ(img->tint(), b->colors.normalColor);
    input.MouseMove(150, 150);
    Frame();
    EXPECT_EQ(img->tint(), b->colors.highlightedColor);
    input.MouseDown(150, 150);
    Frame();
    EXPECT_EQ(img->tint(), b->colors.pressedColor);
    input.MouseUp(150, 150);
    // The pointer still hovers over the button here, so this shows that the disabled look wins
    // over the highlight.
    b->interactable = false;
    Frame();
    EXPECT_EQ(img->tint(), b->colors.disabledColor);
    EXPECT_EQ(img->color, (Color{1, 0, 0, 1}));
}

TEST_F(EventSystemTest, ListenersAddedInCodeAreNotCopiedButAuthoredOnesAre) {
    Button* b = MakeButton("Template", canvas->transform(), 100, 100, 100, 100);
    b->onClick.AddListener([] { journal.push_back("runtime"); });
    // The listener holds a Ref rather than a raw pointer, and it is this reference that must name
    // the new button after Instantiate. A reference left on the original would journal "Template".
    Ref<Button> self(b);
    b->onClick.AddPersistentListener([self] { journal.push_back(self ? self->GetName() : "gone"); });
    GameObject* copy = Instantiate(b->gameObject(), canvas->transform(), false);
    copy->name = "Copy";
    // Moves the copy clear of the template, so the click at (450, 150) hits only the copy. The
    // missing "runtime" entry shows that the plain listener stayed behind.
    copy->GetComponent<RectTransform>()->SetAnchoredPosition({400, 100});
    input.Click(450, 150);
    Frame();
    // The copy's authored listener points at the copy itself.
    EXPECT_EQ(journal, (std::vector<std::string>{"Copy"}));
}

} // namespace
