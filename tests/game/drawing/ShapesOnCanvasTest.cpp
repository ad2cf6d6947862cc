/*
 * Checks how the catalogue of pictures appears on the drawing canvas: one picture copy and one
 * drawing state per entry, of which only the selected entry's are shown. A test describes a scene
 * in a SceneSpec, builds it with Load, steps through the pictures with the game manager and then
 * compares the copies, states, counter text, buttons and log. Copy, state and catalogue entry are
 * matched by index, so the lists must stay aligned. The states, the canvas and the catalogue
 * outlive a scene and are partly reached through statics, so a second Load in one test meets what
 * the first left behind.
 */
#include <gtest/gtest.h>

#include "game/GameStateFixture.h"
#include "engine/core/Log.h"

using namespace GameStateTest;

namespace {

// Names count from 1 while indexes count from 0: "picture-1" is entry 0.
SceneSpec Pictures(int count) {
    SceneSpec desc;
    for (int i = 0; i < count; ++i) desc.pictures.push_back({"picture-" + std::to_string(i + 1), ThreeParts()});
    return desc;
}

class ShapesOnCanvas : public GameStateScene {
protected:
    // Which picture copies and which drawing states are shown.
    std::vector<int> Shown() const {
        // Returns the indexes whose state is active, and checks on the way that picture and state
        // agree. An entry without a picture is reported by its state alone, which is why the empty
        // entry can still appear in the result.
        std::vector<int> shown;
        for (int i = 0; i < Catalogue()->Count(); ++i) {
            GameObject* picture = PictureAt(i);
            DrawingContents* state = StateAt(i);
            const bool pictureShown = picture && picture->activeSelf();
            const bool stateShown = state && state->gameObject()->activeSelf();
            if (picture) {
                EXPECT_EQ(pictureShown, stateShown) << "picture and state of " << i << " disagree";
            }
            if (stateShown) shown.push_back(i);
        }
        return shown;
    }
};

// The parameter decides whether the canvas is created before the manager; the outcome must be the
// same either way.
class BothCreationOrders : public ShapesOnCanvas, public ::testing::WithParamInterface<bool> {};

} // namespace

TEST_P(BothCreationOrders, EachEntryGetsAHiddenCopyAndANamedState) {
    SceneSpec desc;
    desc.canvasFirst = GetParam();
    // "tag" and "shade" each have one flag switched off, so each lacks one of the two components a
    // part needs. Both are named in a single warning and left out of the tables.
    desc.pictures = {{"cat", {{"ear", 4, Color(1, 1, 1, 1)}, {"nose", 7, Color(0.5f, 0.5f, 0.5f, 1)},
                              {"tag", 2, Color::white(), false}, {"shade", 3, Color::white(), true, false}}},
                     {"dog", ThreeParts()},
                     {"sun", {}, false}};
    LogCapture log;
    Load(desc);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Picture \"cat\" has parts without a sprite renderer or fillable part: \"tag\", \"shade\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Picture \"dog\""), 0);

    ASSERT_EQ(AreaScript::shapesDrawingContents.size(), 3u);
    const char* names[] = {"cat Contents", "dog Contents", "sun Contents"};
    Transform* area = GameObject::Find("DrawingCanvas")->transform();
    for (int i = 0; i < 3; ++i) {
        DrawingContents* state = StateAt(i);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->gameObject()->name, names[i]);
        EXPECT_EQ(state->transform()->parent(), area);
        EXPECT_EQ(state->gameObject()->layer, LayerMask::NameToLayer("MiddleCamera"));
        EXPECT_NE(state->GetHistory(), nullptr);
        EXPECT_NE(state->GetComponent<UI::RectTransform>(), nullptr);

        GameObject* copy = PictureAt(i);
        EXPECT_FALSE(copy->IsTemplate());
        EXPECT_EQ(copy->transform()->parent(), ShapesCanvas::instance->shapesContainer.Get());
        // Cutting to three characters works because all three names are three letters long: "cat
        // Contents" gives "cat".
        EXPECT_EQ(copy->name, std::string(names[i]).substr(0, 3));
    }
    EXPECT_EQ(Shown(), std::vector<int>{0});

    // Only children with both a fillable part and a sprite renderer are in the tables.
    const DrawingContents* cat = StateAt(0);
    EXPECT_EQ(cat->shapePartsColors.size(), 2u);
    // at() throws for an absent name, so a part missing from the table fails the test as well.
    EXPECT_EQ(cat->shapePartsColors.at("nose"), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(cat->shapePartsSortingOrder.at("ear"), 4);
    EXPECT_EQ(cat->shapePartsSortingOrder.at("nose"), 7);
    EXPECT_TRUE(StateAt(2)->shapePartsColors.empty()); // a picture without "Parts"
}
// Bool() supplies false and true, so the test runs once for each creation order.
INSTANTIATE_TEST_SUITE_P(ManagerOrCanvasFirst, BothCreationOrders, ::testing::Bool());

TEST_F(ShapesOnCanvas, NextAndPreviousWrapAround) {
    // With one picture, both directions must land on it again; five show a real wrap.
    for (int count : {1, 5}) {
        SCOPED_TRACE(count);
        Load(Pictures(count));
        GameScriptManager* manager = Manager();
        EXPECT_EQ(Counter(), "1/" + std::to_string(count));
        // Going back from the first entry leads to the last: with five pictures index 0 becomes 4
        // and the counter reads "5/5".
        manager->PreviousShape();
        EXPECT_EQ(Catalogue()->lastSelectedShape, count - 1);
        EXPECT_EQ(Shown(), std::vector<int>{count - 1});
        EXPECT_EQ(Counter(), std::to_string(count) + "/" + std::to_string(count));
        manager->NextShape();
        EXPECT_EQ(Catalogue()->lastSelectedShape, 0);
        EXPECT_EQ(Shown(), std::vector<int>{0});
        manager->NextShape();
        EXPECT_EQ(Catalogue()->lastSelectedShape, count > 1 ? 1 : 0);
        EXPECT_EQ(Counter(), (count > 1 ? "2/" : "1/") + std::to_string(count));
        // The next test round is a new process as far as the states go.
        engine.Step(1 / 60.f);
        // The states survive a scene change, so without this the round with five pictures would
        // meet the single state of the first round.
        for (auto& state : AreaScript::shapesDrawingContents)
            if (state) DestroyImmediate(state->gameObject());
        // Destroying the objects leaves dead entries in the list, which the next Load would report
        // as lost drawings.
        AreaScript::shapesDrawingContents.clear();
        if (Catalogue()) DestroyImmediate(Catalogue()->gameObject());
        if (ShapesCanvas::instance) DestroyImmediate(ShapesCanvas::instance->gameObject());
    }
}

TEST_F(ShapesOnCanvas, CounterTakesTheContentColourWithAlpha) {
    SceneSpec desc = Pictures(2);
    desc.contentColor = {0.2f, 0.4f, 0.6f, 0.5f};
    Load(desc);
    EXPECT_EQ(ShapesCanvas::shapeOrder->color, Color(0.2f, 0.4f, 0.6f, 0.5f));

    // Two keys with different colours and alphas: the counter takes the first one whole, not a
    // blend.
    Manager()->currentToolContent->gradientColor.colorKeys = {{Color(0, 1, 0, 0.25f), 0}, {Color(0, 0, 1, 1), 1}};
    Manager()->SetShapeOrderColor();
    EXPECT_EQ(ShapesCanvas::shapeOrder->color, Color(0, 1, 0, 0.25f));

    Manager()->currentToolContent.Reset();
    Manager()->SetShapeOrderColor(); // no content: left as it was
    EXPECT_EQ(ShapesCanvas::shapeOrder->color, Color(0, 1, 0, 0.25f));
}

TEST_F(ShapesOnCanvas, OnlyTheFreeAreaLosesItsImage) {
    SceneSpec desc;
    desc.pictures = {{"FreeArea", {}, false}, {"cat", ThreeParts()}};
    Load(desc);
    // The component is still on the copy; it is only disabled.
    EXPECT_FALSE(PictureAt(0)->GetComponent<UI::Image>()->enabled());
    EXPECT_TRUE(PictureAt(1)->GetComponent<UI::Image>()->enabled());
}

TEST_F(ShapesOnCanvas, AnEmptyEntryKeepsTheStatesAlignedWithTheCatalogue) {
    SceneSpec desc = Pictures(2);
    // Index 1 is left empty between the two pictures, which moves "picture-2" to index 2. The log
    // counts from 1 and so calls the gap entry 2.
    desc.emptyEntries = {1};
    LogCapture log;
    Load(desc);
    EXPECT_EQ(log.Count(LogLevel::Error, "Catalogue entry 2 has no picture"), 1);

    ASSERT_EQ(AreaScript::shapesDrawingContents.size(), 3u);
    EXPECT_EQ(StateAt(2)->gameObject()->name, "picture-2 Contents");
    EXPECT_EQ(PictureAt(2)->name, "picture-2");

    Manager()->NextShape(); // the empty entry: nothing to show but its (empty) state
    EXPECT_EQ(Counter(), "2/3");
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_FALSE(GameObject::Find("UndoButton")->GetComponent<UI::Button>()->interactable);
    Manager()->NextShape();
    EXPECT_EQ(Shown(), std::vector<int>{2});
    EXPECT_TRUE(PictureAt(2)->activeSelf());
}

TEST_F(ShapesOnCanvas, TwoPartsWithOneNameAreReportedOnceAndTheFirstWins) {
    SceneSpec desc;
    // "ear" occurs three times and "nose" twice, yet each name appears once in the message. The
    // sorting orders differ, so the tables show which part was kept: 1 and 2 belong to the first
    // ones.
    desc.pictures = {{"cat", {{"ear", 1}, {"ear", 5}, {"nose", 2}, {"ear", 6}, {"nose", 9}}}};
    LogCapture log;
    Load(desc);
    EXPECT_EQ(log.Count(LogLevel::Error, "Picture \"cat\" has more than one part named \"ear\", \"nose\""), 1);
    const DrawingContents* cat = StateAt(0);
    EXPECT_EQ(cat->shapePartsSortingOrder.at("ear"), 1);
    EXPECT_EQ(cat->shapePartsSortingOrder.at("nose"), 2);
    EXPECT_EQ(cat->shapePartsColors.size(), 2u);
}

TEST_F(ShapesOnCanvas, OutOfRangeSelectionShowsNothingAndSteppingRecovers) {
    Load(Pictures(3));
    ShapesCanvas::shapeOrder->text = "kept";
    Manager()->NextShape();
    Manager()->NextShape();
    EXPECT_EQ(Counter(), "3/3");
    // 3 is one past the last index and -2 lies below the first. In both cases the counter text
    // stays as it was.
    for (int bad : {3, -2}) {
        Catalogue()->lastSelectedShape = bad;
        ShapesCanvas::shapeOrder->text = "kept";
        Manager()->LoadCurrentShape();
        EXPECT_EQ(Counter(), "kept");
    }
    // Stepping from outside the range goes to an end, not to a remainder: 7 + 1 modulo 3 would
    // give 2, but the next picture is 0. Likewise, going back from -4 gives the last one, 2.
    Catalogue()->lastSelectedShape = 7;
    Manager()->NextShape();
    EXPECT_EQ(Catalogue()->lastSelectedShape, 0);
    Catalogue()->lastSelectedShape = -4;
    Manager()->PreviousShape();
    EXPECT_EQ(Catalogue()->lastSelectedShape, 2);
}

TEST_F(ShapesOnCanvas, AMissingContainerIsLoggedAndNoCopyIsBuilt) {
    SceneSpec desc = Pictures(2);
    desc.withContainer = false;
    LogCapture log;
    Load(desc);
    EXPECT_EQ(log.Count(LogLevel::Error, "Shapes Container is undefined"), 1);
    // The same lookup gives a copy once copies are built; here it still gives the catalogue's
    // template.
    EXPECT_TRUE(PictureAt(0)->IsTemplate()); // nothing built, nothing shown
}

TEST_F(ShapesOnCanvas, AnEmptyCatalogueBuildsNothingAndSteppingDoesNothing) {
    LogCapture log;
    Load(SceneSpec{});
    EXPECT_EQ(log.Count(LogLevel::Warning, "No Shapes Found in the list"), 1);
    EXPECT_TRUE(AreaScript::shapesDrawingContents.empty());
    // The scene's own text is remembered, since without pictures nothing may write to the counter.
    const std::string counter = Counter();
    Manager()->NextShape();
    Manager()->PreviousShape();
    Manager()->LoadCurrentShape();
    EXPECT_EQ(Catalogue()->lastSelectedShape, 0);
    EXPECT_EQ(Counter(), counter) << "no picture to count";
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(ShapesOnCanvas, SwitchingPicturesKeepsEachDrawingAndItsButtons) {
    Load(Pictures(2));
    auto* undo = GameObject::Find("UndoButton")->GetComponent<UI::Button>();
    History* first = StateAt(0)->GetHistory();
    // Parented to the first state, so that hiding the state hides the stroke with it.
    GameObject* line = GameObject::Create("Line", StateAt(0)->transform());
    first->AddToPool({History::EType::Object, line->transform(), {}, 1});
    EXPECT_TRUE(undo->interactable);

    Manager()->NextShape();
    EXPECT_FALSE(undo->interactable); // the second picture has no history
    // Looks at the hierarchy, because the line itself stays active and only its parent is switched
    // off.
    EXPECT_FALSE(line->activeInHierarchy());
    Manager()->PreviousShape();
    EXPECT_TRUE(undo->interactable);
    EXPECT_TRUE(line->activeInHierarchy());
    EXPECT_EQ(first->GetPoolSize(), 1);
}

TEST_F(ShapesOnCanvas, ALaterVisitReusesEverythingBuiltOnTheFirst) {
    Load(Pictures(3));
    // Handles to the objects of the first visit; the comparisons after the second Load prove that
    // these are the same objects, not equal new ones.
    Ref<ShapesCanvas> canvas = ShapesCanvas::instance;
    Ref<GameObject> copy = PictureAt(1);
    Ref<DrawingContents> state = StateAt(1);
    Ref<UI::Text> counter = ShapesCanvas::shapeOrder;
    Manager()->NextShape();
    PointAt(0, 0); // the first part of the second picture
    Manager()->FillFeatureOnClickBegan();
    // Makes sure that the fill was recorded; without it the checks of the kept drawing below would
    // mean nothing.
    ASSERT_EQ(StateAt(1)->GetHistory()->GetPoolSize(), 1);

    Load(Pictures(3)); // the old scene's game manager hides what it showed as it goes
    EXPECT_EQ(ShapesCanvas::instance, canvas);
    EXPECT_EQ(FindObjectsOfType<ShapesCanvas>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ShapesManager>().size(), 1u);
    EXPECT_EQ(PictureAt(1), copy.Get());
    EXPECT_EQ(StateAt(1), state.Get());
    EXPECT_EQ(AreaScript::shapesDrawingContents.size(), 3u);
    EXPECT_EQ(ShapesCanvas::shapeOrder, counter);
    // The one NextShape of the first visit left the selection at 1, and loading again does not
    // reset it.
    EXPECT_EQ(Catalogue()->lastSelectedShape, 1);
    EXPECT_TRUE(copy->activeSelf()); // the start shows the picture chosen last
    EXPECT_EQ(Counter(), "2/3");
    // The drawing is as it was left, and the new scene's buttons show its history.
    EXPECT_EQ(PartOf(1, "ear")->GetComponent<SoShapeScriptPart>()->targetColor, Color(1, 0, 0, 1));
    EXPECT_EQ(PartOf(1, "ear")->GetComponent<SpriteRenderer>()->sortingOrder, 1);
    EXPECT_TRUE(GameObject::Find("UndoButton")->GetComponent<UI::Button>()->interactable);
    EXPECT_FALSE(GameObject::Find("RedoButton")->GetComponent<UI::Button>()->interactable);
}

// The states hold every drawing: they must outlive scene changes, and losing them is never silent.
TEST_F(ShapesOnCanvas, DrawingStatesSurviveASceneChangeEvenWithoutADrawingArea) {
    SceneSpec desc = Pictures(2);
    // Without a drawing area the states have no parent to keep them, so their survival cannot
    // depend on one.
    desc.withDrawingArea = false;
    LogCapture log;
    Load(desc);
    EXPECT_EQ(log.Count(LogLevel::Error, "Drawing area is undefined"), 1);
    Ref<DrawingContents> first = StateAt(0);
    Load(desc);
    // Comes before the comparison: if both handles were empty, they would compare equal.
    EXPECT_TRUE(first);
    EXPECT_EQ(StateAt(0), first.Get());
}

TEST_F(ShapesOnCanvas, LostDrawingStatesAreReportedBeforeNewOnesAreBuilt) {
    Load(Pictures(2));
    // Only the objects are destroyed. The dead entries stay in the list, and they are what tells
    // lost drawings from a first visit.
    for (auto& state : AreaScript::shapesDrawingContents)
        DestroyImmediate(state->gameObject());
    // Created after the first Load, so only messages of the second are counted.
    LogCapture log;
    Load(Pictures(2));
    EXPECT_EQ(log.Count(LogLevel::Error, "The drawing states of the pictures are gone"), 1);
    ASSERT_EQ(AreaScript::shapesDrawingContents.size(), 2u);
    EXPECT_TRUE(StateAt(0) && StateAt(1));
}
