// Clearing pictures (the current one, or all of them) and what the game manager hides when the
// drawing scene ends.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "game/GameStateFixture.h"

using namespace GameStateTest;

namespace {

const Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1};

class ClearingTest : public GameStateScene {
  protected:
    // Part i of the shown picture sits at x = 2 i.
    void Tap(int i) {
        PointAt(2.0f * static_cast<float>(i), 0);
        Manager()->FillFeatureOnClickBegan();
    }
    // A stroke or stamp of picture `picture`, recorded in its history.
    Ref<GameObject> Draw(int picture, const char* name) {
        DrawingContents* state = StateAt(picture);
        GameObject* o = GameObject::Create(name, state->transform());
        o->AddComponent<LineRenderer>()->sortingOrder = ++state->currentSortingOrder;
        state->GetHistory()->AddToPool(
            {History::EType::Object, o->transform(), {}, state->currentSortingOrder});
        return o;
    }
    SpriteRenderer* RendererOf(int picture, const char* part) const {
        return PartOf(picture, part)->GetComponent<SpriteRenderer>();
    }
    SoShapeScriptPart* FillableOf(int picture, const char* part) const {
        return PartOf(picture, part)->GetComponent<SoShapeScriptPart>();
    }
    static bool Interactable(const char* button) {
        return GameObject::Find(button)->GetComponent<UI::Button>()->interactable;
    }
};

} // namespace

TEST_F(ClearingTest, TheCurrentPictureTurnsWhiteAtOnceWithNoDrawingOrHistoryAndTheOthersStay) {
    SceneSpec desc;
    desc.pictures = {{"cat", {{"ear", 1}, {"nose", 2, grey}, {"tail", 3}}}, {"dog", ThreeParts()}};
    Load(desc);
    Manager()->NextShape();
    Tap(0); // the dog's ear
    Manager()->PreviousShape();
    Tap(0); // the cat's ear, red at order 1
    Ref<GameObject> line = Draw(0, "Line");
    Ref<GameObject> stamp = Draw(0, "Stamp");
    History* history = StateAt(0)->GetHistory();
    history->UnDo(); // the stamp waits hidden for a redo
    engine.Step(1 / 60.f);
    ASSERT_FALSE(stamp->activeSelf());

    Manager()->CleanCurrentShapeScreen();

    DrawingContents* cat = StateAt(0);
    const struct {
        const char* part;
        int initialOrder;
    } parts[] = {{"ear", 1}, {"nose", 2}, {"tail", 3}};
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        EXPECT_EQ(RendererOf(0, p.part)->color, white) << "white at once, also where authored grey";
        EXPECT_EQ(FillableOf(0, p.part)->targetColor, white) << "no fade back";
        EXPECT_EQ(RendererOf(0, p.part)->sortingOrder, p.initialOrder);
        EXPECT_EQ(cat->shapePartsColors.at(p.part), white);
        EXPECT_EQ(cat->shapePartsSortingOrder.at(p.part), p.initialOrder);
    }
    EXPECT_EQ(cat->currentSortingOrder, 0);
    EXPECT_EQ(cat->lastPartSortingOrder, 0);
    EXPECT_EQ(Manager()->GetLinesCount(), 0);
    EXPECT_EQ(history->GetPoolSize(), 0);
    EXPECT_EQ(history->GetPointer(), -1);
    EXPECT_FALSE(Interactable("UndoButton"));
    EXPECT_FALSE(Interactable("RedoButton"));
    EXPECT_FALSE(line->activeSelf()) << "hidden in the frame it is cleared";

    engine.Step(1 / 60.f);
    EXPECT_FALSE(line) << "strokes are destroyed";
    EXPECT_FALSE(stamp) << "undone ones too";
    EXPECT_TRUE(cat->gameObject()->IsAlive()) << "the drawing state itself stays";
    for (int i = 0; i < 30; ++i)
        engine.Step(1 / 60.f);
    EXPECT_EQ(RendererOf(0, "ear")->color, white);

    // The other picture keeps its drawing.
    EXPECT_EQ(FillableOf(1, "ear")->targetColor, red);
    EXPECT_EQ(StateAt(1)->GetHistory()->GetPoolSize(), 1);

    // Drawing starts again from the bottom of the stack.
    Tap(1);
    EXPECT_EQ(RendererOf(0, "nose")->sortingOrder, 1);
    EXPECT_EQ(history->GetPoolSize(), 1);
}

// Authoring gaps are skipped: an entry without a picture, a picture without "Parts", parts without
// a renderer or fillable behaviour, a state list shorter than the catalogue, a destroyed state,
// and a current index outside the catalogue.
TEST_F(ClearingTest, ClearingEveryPictureSkipsWhatIsMissing) {
    SceneSpec desc;
    desc.pictures = {{"cat", {{"ear", 1}, {"tag", 2, grey, false}, {"shade", 3, grey, true, false}}},
                     {"sun", {}, false},
                     {"fox", ThreeParts()},
                     {"dog", ThreeParts()}};
    desc.emptyEntries = {1};
    LogCapture log;
    Load(desc); // catalogue: cat, (empty), sun, fox, dog
    Tap(0);
    for (int i = 0; i < 4; ++i)
        Manager()->NextShape(); // to the dog
    Tap(0);
    Ref<GameObject> sunLine = Draw(2, "Line");
    DestroyImmediate(StateAt(3)->gameObject());   // the fox's state is gone
    AreaScript::shapesDrawingContents.pop_back(); // and the dog has none

    Manager()->CleanShapes();
    engine.Step(1 / 60.f);

    EXPECT_EQ(RendererOf(0, "ear")->color, white);
    EXPECT_EQ(RendererOf(0, "tag")->color, grey) << "not a fillable part: left alone";
    EXPECT_EQ(StateAt(0)->shapePartsColors.count("tag"), 0u);
    EXPECT_FALSE(sunLine) << "a picture without parts still loses its strokes";
    EXPECT_EQ(FillableOf(4, "ear")->targetColor, red) << "no state, nothing cleared";

    Manager()->NextShape(); // back to the cat
    Tap(0);
    for (int index : {-1, 5, 40}) {
        SCOPED_TRACE(index);
        Catalogue()->lastSelectedShape = index;
        Manager()->CleanCurrentShapeScreen();
        EXPECT_EQ(FillableOf(0, "ear")->targetColor, red);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "Shapes Container"), 0);
}

TEST_F(ClearingTest, WhenTheSceneEndsEverythingThatOutlivesItIsHiddenAsItIs) {
    SceneSpec desc;
    desc.pictures = {{"cat", ThreeParts()}, {"dog", ThreeParts()}};
    Load(desc);
    Tap(0);
    Ref<GameObject> line = Draw(0, "Line");
    GameObject* counter = ShapesCanvas::shapeOrder->gameObject();
    ASSERT_TRUE(counter->activeSelf());

    Destroy(Manager()->gameObject());
    engine.Step(1 / 60.f);

    EXPECT_FALSE(counter->activeSelf());
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(PictureAt(i)->activeSelf()) << i;
        EXPECT_FALSE(StateAt(i)->gameObject()->activeSelf()) << i;
    }
    EXPECT_EQ(FillableOf(0, "ear")->targetColor, red);
    EXPECT_EQ(StateAt(0)->GetHistory()->GetPoolSize(), 2);
    EXPECT_TRUE(line);
    EXPECT_TRUE(line->activeSelf()) << "only its state is hidden";
}
