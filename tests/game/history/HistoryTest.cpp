/*
 * Checks the undo history as a list of recorded actions with a pointer to the last one still
 * applied, -1 meaning none. The fixture's helpers change a part or create a line and then record
 * it, as the features do; the tests step the pointer with UnDo and Redo and read back colours,
 * orders, visibility and button states. Fills are undone by going back to the part's previous fill
 * or its initial look, strokes by hiding their object. Adding after an undo drops the undone tail,
 * whose stroke objects are destroyed at the end of a frame, so tests run a frame before looking
 * for them.
 */
#include "game/history/History.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/features/SoShapeScriptPart.h"

using namespace Korvane::Engine;
using Korvane::Crellune::Logic::History;
using Korvane::Crellune::Logic::SoShapeScriptPart;
using EType = History::EType;

namespace {

// White is also what a part returns to when its first fill is undone.
const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both buttons exist before the history is created, because the history is given no
        // references to them and has to find them itself.
        undo = GameObject::Create("UndoButton")->AddComponent<UI::Button>();
        redo = GameObject::Create("RedoButton")->AddComponent<UI::Button>();
        history = GameObject::Create("cat Contents")->AddComponent<History>();
    }

    // A fillable part whose template sorting order is `order`; started so it knows that order.
    SoShapeScriptPart* Part(const char* name, int order) {
        GameObject* object = GameObject::Create(name);
        object->AddComponent<SpriteRenderer>()->sortingOrder = order;
        auto* part = object->AddComponent<SoShapeScriptPart>();
        // The frame must come after the template order is set and before a fill overwrites it;
        // otherwise undo would not have the right initial order to return to.
        engine.Step(1 / 60.f);
        return part;
    }
    // What a fill records (the fill itself sets the target colour and order first).
    void Fill(SoShapeScriptPart* part, Color color, int order) {
        part->SetColor(color);
        part->GetComponent<SpriteRenderer>()->sortingOrder = order;
        history->AddToPool({EType::Color, part->transform(), color, order});
    }
    // Creates a line under the history's object and records it. The colour is left empty since an
    // object entry is undone by visibility, not by colour.
    GameObject* Stroke(int order) {
        GameObject* line = GameObject::Create("Line", history->transform());
        line->AddComponent<LineRenderer>()->sortingOrder = order;
        history->AddToPool({EType::Object, line->transform(), {}, order});
        return line;
    }
    // Asks for the Renderer base type, so it works for the sprite of a part as well as for the
    // line of a stroke.
    int OrderOf(Component* c) const { return c->GetComponent<Renderer>()->sortingOrder; }
    // Undo comes first and redo second, which is the order of the expected pairs in the tests.
    std::pair<bool, bool> Buttons() const { return {undo->interactable, redo->interactable}; }

    // Declared before the engine, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse, so the input outlives the engine.
    ScriptedInput input;
    Runtime engine{&input};
    UI::Button* undo = nullptr;
    UI::Button* redo = nullptr;
    History* history = nullptr;
};

} // namespace

TEST_F(HistoryTest, UndoOfAFirstFillGoesBackToWhiteAndTheInitialOrder) {
    SoShapeScriptPart* part = Part("ear", 3);
    Fill(part, red, 8);
    // No earlier fill of this part is in the list, so undo falls back to white and to order 3 from
    // the template, not to anything recorded.
    history->UnDo();
    EXPECT_EQ(part->targetColor, white);
    EXPECT_EQ(OrderOf(part), 3);
    history->Redo();
    EXPECT_EQ(part->targetColor, red);
    EXPECT_EQ(OrderOf(part), 8);
}

TEST_F(HistoryTest, UndoFindsThePreviousFillOfTheSamePart) {
    SoShapeScriptPart* a = Part("A", 1);
    SoShapeScriptPart* b = Part("B", 2);
    Fill(a, red, 5);
    Fill(b, blue, 5);
    // The list is now A red 5, B blue 5, A green 6. Undoing the last entry must look past B's fill
    // to A's red at order 5.
    Fill(a, green, 5 + 1);
    history->UnDo();
    EXPECT_EQ(a->targetColor, red);
    EXPECT_EQ(OrderOf(a), 5);
    EXPECT_EQ(b->targetColor, blue);
    // B has no earlier fill, so it returns to white and its own order 2, while A keeps the red it
    // got from the first undo.
    history->UnDo();
    EXPECT_EQ(b->targetColor, white);
    EXPECT_EQ(OrderOf(b), 2);
    EXPECT_EQ(a->targetColor, red);
}

TEST_F(HistoryTest, UndoHidesAStrokeAndRedoShowsItWithItsOrder) {
    GameObject* line = Stroke(4);
    history->UnDo();
    // The stroke is hidden rather than destroyed, because redo needs the same object again.
    EXPECT_TRUE(line->IsAlive());
    EXPECT_FALSE(line->activeSelf());
    // Spoils the order while the stroke is hidden, so finding 4 afterwards proves that redo writes
    // the recorded value back.
    line->GetComponent<LineRenderer>()->sortingOrder = 99;
    history->Redo();
    EXPECT_TRUE(line->activeSelf());
    EXPECT_EQ(OrderOf(line->transform()), 4);
}

TEST_F(HistoryTest, ANewActionAfterUndosDiscardsTheUndoneTail) {
    // Held through Ref, which reads as false once the object is destroyed; a raw pointer could not
    // be tested after that.
    Ref<GameObject> first = Stroke(1);
    Ref<GameObject> second = Stroke(2);
    SoShapeScriptPart* part = Part("ear", 0);
    Ref<GameObject> partObject = part->gameObject();
    Fill(part, red, 3);
    history->UnDo();
    history->UnDo();
    // Two undos moved the pointer from 2 to 0. Adding here drops the second stroke and the fill
    // and puts the new stroke at index 1, leaving two entries with the pointer on the last.
    Ref<GameObject> third = Stroke(2);
    engine.Step(1 / 60.f); // deferred destroys
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_TRUE(partObject); // a fill's part is only forgotten
    ASSERT_EQ(history->GetPoolSize(), 2);
    EXPECT_EQ(history->GetPointer(), 1);
    EXPECT_EQ(Buttons(), std::make_pair(true, false));
}

TEST_F(HistoryTest, ButtonStatesFollowThePointer) {
    // Nothing has been recorded yet, so the refresh is asked for directly.
    history->CheckUnDoRedoButtonsStatus();
    EXPECT_EQ(Buttons(), std::make_pair(false, false)); // empty
    Stroke(1);
    Stroke(2);
    EXPECT_EQ(Buttons(), std::make_pair(true, false)); // at the last element
    history->UnDo();
    EXPECT_EQ(Buttons(), std::make_pair(true, true)); // in the middle
    history->UnDo();
    EXPECT_EQ(Buttons(), std::make_pair(false, true)); // nothing applied
    EXPECT_EQ(history->GetPointer(), -1);
}

TEST_F(HistoryTest, UndoAndRedoAtTheEndsDoNothingNotEvenARefresh) {
    Stroke(1);
    undo->interactable = false; // a refresh would set it back to true
    // The pointer is already on the single entry, so there is nothing to redo.
    history->Redo();
    EXPECT_FALSE(undo->interactable);
    history->UnDo();
    // After the undo this button was on. Turning it off by hand reveals any refresh, which would
    // turn it on again.
    redo->interactable = false;
    history->UnDo();
    EXPECT_FALSE(redo->interactable);
    EXPECT_EQ(history->GetPointer(), -1);
}

TEST_F(HistoryTest, RemoveLastElementAndCleanPool) {
    // With an empty list a refresh would turn this off, so finding it still on shows that none
    // took place.
    undo->interactable = true;
    history->RemoveLastElement(); // empty: no change, no refresh
    EXPECT_TRUE(undo->interactable);
    EXPECT_EQ(history->GetPointer(), -1);

    Ref<GameObject> kept = Stroke(1);
    Ref<GameObject> removed = Stroke(2);
    // The removed entry was the applied one at index 1, so the pointer steps back to 0 with it.
    history->RemoveLastElement();
    EXPECT_EQ(history->GetPoolSize(), 1);
    EXPECT_EQ(history->GetPointer(), 0);
    EXPECT_TRUE(removed); // the caller destroys it

    // Hides the remaining stroke first, so the test can show that cleaning forgets entries without
    // destroying or showing their objects.
    history->UnDo();
    history->CleanPool();
    engine.Step(1 / 60.f);
    EXPECT_EQ(history->GetPoolSize(), 0);
    EXPECT_EQ(history->GetPointer(), -1);
    EXPECT_EQ(Buttons(), std::make_pair(false, false));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(kept->activeSelf()); // left as it was
}

// Removing after an undo (the element is not at the pointer) must not push the pointer below -1,
// where a later redo or add would read before the list.
TEST_F(HistoryTest, RemovingAnUndoneLastElementKeepsThePointerInRange) {
    Stroke(1);
    history->UnDo();
    history->RemoveLastElement();
    EXPECT_EQ(history->GetPoolSize(), 0);
    EXPECT_EQ(history->GetPointer(), -1);
    // A redo on the emptied list must leave the pointer at -1, so that the next stroke lands at
    // index 0.
    history->Redo();
    EXPECT_EQ(history->GetPointer(), -1);
    GameObject* next = Stroke(2);
    EXPECT_EQ(history->GetPointer(), 0);
    EXPECT_EQ(history->GetLastElement()->transform.Get(), next->transform());

    Stroke(3);
    Stroke(4);
    history->UnDo();
    history->UnDo(); // pointer 0 of 3
    // Three entries become two, with the first applied and the second undone, so both buttons stay
    // on.
    history->RemoveLastElement();
    EXPECT_EQ(history->GetPointer(), 0) << "an undone tail element goes without moving the pointer";
    EXPECT_EQ(Buttons(), std::make_pair(true, true));
}

// A fill whose part lost its fillable behaviour: undo knows no initial order to go back to, so it
// leaves colour and order alone and only moves the pointer.
TEST_F(HistoryTest, UndoOfAFillOnAPartWithoutItsFillableBehaviourOnlyMovesThePointer) {
    SoShapeScriptPart* part = Part("ear", 2);
    Fill(part, red, 6);
    GameObject* object = part->gameObject();
    // Removed at once, not at the end of a frame, so the undo below already finds the part without
    // its behaviour. The object and its renderer remain.
    DestroyImmediate(part);
    history->UnDo();
    EXPECT_EQ(history->GetPointer(), -1);
    EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sortingOrder, 6);
    history->Redo();
    EXPECT_EQ(history->GetPointer(), 0);
    EXPECT_EQ(object->GetComponent<SpriteRenderer>()->sortingOrder, 6);
}

TEST_F(HistoryTest, GetLastElementIgnoresThePointer) {
    EXPECT_EQ(history->GetLastElement(), nullptr);
    GameObject* line = Stroke(7);
    // The entry is now undone and the pointer is -1, yet it is still the last in the list and must
    // be returned.
    history->UnDo();
    ASSERT_NE(history->GetLastElement(), nullptr);
    EXPECT_EQ(history->GetLastElement()->transform.Get(), line->transform());
}

TEST_F(HistoryTest, ElementsWhoseObjectIsGoneAreSteppedOver) {
    SoShapeScriptPart* part = Part("ear", 2);
    Fill(part, red, 4);
    GameObject* line = Stroke(5);
    Fill(part, blue, 6);
    // All three entries now refer to destroyed objects. Undo and redo must still move one entry at
    // a time, from 2 down to -1 and back, so that the pointer stays in step with the list.
    DestroyImmediate(line);
    DestroyImmediate(part->gameObject());

    history->UnDo();
    history->UnDo();
    history->UnDo();
    EXPECT_EQ(history->GetPointer(), -1);
    history->Redo();
    history->Redo();
    history->Redo();
    EXPECT_EQ(history->GetPointer(), 2);
    EXPECT_EQ(Buttons(), std::make_pair(true, false));
    Stroke(7); // nothing left to destroy in the tail
    EXPECT_EQ(history->GetPoolSize(), 4);
}

TEST_F(HistoryTest, MissingButtonsAreLoggedAndThePoolStillChanges) {
    DestroyImmediate(undo->gameObject());
    History* other = GameObject::Create("dog Contents")->AddComponent<History>();
    // Started after the history is created, so the count covers the messages of the add alone.
    LogCapture log;
    GameObject* line = GameObject::Create("Line");
    other->AddToPool({EType::Object, line->transform(), {}, 1});
    EXPECT_EQ(log.Count(LogLevel::Error, "Undefined Undo/Redo references"), 1);
    EXPECT_EQ(other->GetPoolSize(), 1);
}

TEST_F(HistoryTest, AThousandStrokesAreAllUndoable) {
    for (int i = 0; i < 1000; ++i) Stroke(i + 1);
    EXPECT_EQ(history->GetPoolSize(), 1000);
    // The pointer starts at 999 and must drop by one per call; an upper limit on the list would
    // already show in the size check above.
    for (int i = 0; i < 1000; ++i) history->UnDo();
    EXPECT_EQ(history->GetPointer(), -1);
    EXPECT_EQ(Buttons(), std::make_pair(false, true));
}
