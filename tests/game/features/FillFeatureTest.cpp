#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "TestWav.h"
#include "game/GameStateFixture.h"

using namespace GameStateTest;

namespace {

const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};

std::shared_ptr<AudioClip> SilentClip() {
    return AudioClip::Load(TestWav::Write("crellune-fill-tap", 0.1f, 8000, true).string());
}

class FillFeatureTest : public GameStateScene {
protected:
    void SetUp() override {
        GameStateScene::SetUp();
        SceneSpec desc;
        // "tag" (x = 6) has a collider but is no fillable part.
        desc.pictures = {{"cat", {{"ear", 1}, {"nose", 2}, {"tail", 3}, {"tag", 4, white, false}}},
                         {"dog", ThreeParts()}};
        Load(desc);
        manager = Manager();
        manager->currentTool->audioClip = SilentClip();
        ASSERT_TRUE(manager->currentTool->audioClip);
        cat = StateAt(0);
        history = cat->GetHistory();
    }

    // A press on the part at index `i` of the shown picture (x = 2 i), or on empty space.
    void Tap(int i) {
        PointAt(2.0f * static_cast<float>(i), 0);
        manager->FillFeatureOnClickBegan();
    }
    void TapNothing() {
        PointAt(-3, 3);
        manager->FillFeatureOnClickBegan();
    }
    void Choose(Color c) { manager->currentToolContent->gradientColor.colorKeys = {{c, 0}}; }
    SoShapeScriptPart* Part(const char* name) const { return PartOf(0, name)->GetComponent<SoShapeScriptPart>(); }
    int OrderOf(const char* name) const { return PartOf(0, name)->GetComponent<SpriteRenderer>()->sortingOrder; }
    size_t Sounds() const { return FindObjectsOfType<AudioSource>().size(); }

    GameScriptManager* manager = nullptr;
    DrawingContents* cat = nullptr;
    History* history = nullptr;
};

} // namespace

TEST_F(FillFeatureTest, ATapFillsLiftsRecordsAndFades) {
    cat->currentSortingOrder = 5; // a stroke was drawn before
    Tap(1);
    SoShapeScriptPart* nose = Part("nose");
    EXPECT_EQ(nose->targetColor, red);
    EXPECT_EQ(cat->shapePartsColors.at("nose"), red);
    EXPECT_EQ(OrderOf("nose"), 6);
    EXPECT_EQ(cat->shapePartsSortingOrder.at("nose"), 6);
    EXPECT_EQ(cat->lastPartSortingOrder, 6);
    EXPECT_EQ(cat->currentSortingOrder, 5);
    ASSERT_EQ(history->GetPoolSize(), 1);
    const History::Element& e = *history->GetLastElement();
    EXPECT_EQ(e.type, History::EType::Color);
    EXPECT_EQ(e.transform.Get(), nose->transform());
    EXPECT_EQ(e.color, red);
    EXPECT_EQ(e.sortingOrder, 6);
    EXPECT_EQ(manager->cursor.Get(), nullptr); // (no cursor in this scene: sizes are no-ops)

    // The renderer is not set at once; each 1/60 s frame closes 7/60 of the gap.
    SpriteRenderer* renderer = PartOf(0, "nose")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->color, white);
    engine.Step(1 / 60.f);
    EXPECT_NEAR(renderer->color->g, 1 - 7.0f / 60.0f, 1e-4);
    for (int i = 0; i < 300; ++i) engine.Step(1 / 60.f);
    EXPECT_TRUE(SoShapeScriptPart::SameColor(renderer->color, red));
}

TEST_F(FillFeatureTest, ALongFrameCompletesTheFadeAtOnce) {
    Tap(0);
    engine.Step(1.0f); // smoothed frame time rises above 1/7 s
    ASSERT_GE(Time::smoothDeltaTime(), 1 / 7.0f);
    EXPECT_EQ(PartOf(0, "ear")->GetComponent<SpriteRenderer>()->color, red);
}

TEST_F(FillFeatureTest, TheSameColourTwiceSoundsButRecordsOnce) {
    Tap(0);
    const size_t soundsAfterFirst = Sounds();
    EXPECT_EQ(soundsAfterFirst, 1u);
    Tap(0);
    EXPECT_EQ(Sounds(), 2u);
    EXPECT_EQ(history->GetPoolSize(), 1);
}

TEST_F(FillFeatureTest, ARepeatIsOnlyARepeatOfTheLastElement) {
    Tap(0);      // A
    Choose(blue);
    Tap(1);      // B
    Choose(red);
    Tap(0);      // A again with the colour it already has: lifted and recorded anew
    EXPECT_EQ(history->GetPoolSize(), 3);
    EXPECT_EQ(history->GetLastElement()->transform.Get(), PartOf(0, "ear")->transform());
}

TEST_F(FillFeatureTest, TwoFillsInARowShareAnOrder) {
    Tap(0);
    Tap(2);
    EXPECT_EQ(OrderOf("ear"), 1);
    EXPECT_EQ(OrderOf("tail"), 1);
    EXPECT_EQ(cat->lastPartSortingOrder, 1);
}

TEST_F(FillFeatureTest, TheRepeatTestHasATinyTolerance) {
    // Sum of squared differences of all four channels below 1e-10 counts as the same colour.
    const struct {
        Color second;
        bool same;
    } cases[] = {{red, true},
                 {{1, 0.9e-5f, 0, 1}, true},
                 {{1, 1.1e-5f, 0, 1}, false},
                 {{1, 0.01f, 0, 1}, false},
                 {{1, 0, 0, 0.5f}, false}}; // alpha alone makes another colour
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.second.g << "/" << c.second.a);
        Choose(red);
        Tap(0);
        const int before = history->GetPoolSize();
        Choose(c.second);
        Tap(0);
        EXPECT_EQ(history->GetPoolSize(), c.same ? before : before + 1);
        Choose(blue); // break the repeat for the next round
        Tap(0);
    }
}

TEST_F(FillFeatureTest, APressOnNoPartOnlyShowsThePressedCursor) {
    GameObject* cursor = GameObject::Create("Cursor");
    cursor->transform()->localScale = {1.2f, 1.2f, 1};
    manager->cursor = cursor;
    manager->Start(); // derives the cursor sizes again
    for (bool onCollider : {false, true}) {
        SCOPED_TRACE(onCollider ? "a collider that is no part" : "empty space");
        if (onCollider)
            Tap(3);
        else
            TapNothing();
        EXPECT_NEAR(cursor->transform()->localScale->x, 1.0f, 1e-6);
        EXPECT_EQ(Sounds(), 0u) << "no part, no sound";
        EXPECT_EQ(history->GetPoolSize(), 0);
        manager->FillFeatureOnClickReleased();
        EXPECT_NEAR(cursor->transform()->localScale->x, 1.2f, 1e-6);
    }
}

TEST_F(FillFeatureTest, AToolWithoutSoundFillsSilently) {
    manager->currentTool->audioClip.reset();
    Tap(0);
    EXPECT_EQ(Sounds(), 0u);
    EXPECT_EQ(history->GetPoolSize(), 1);
}

TEST_F(FillFeatureTest, MissingContentOrStateDoesNothing) {
    manager->currentToolContent.Reset();
    Tap(0);
    EXPECT_EQ(history->GetPoolSize(), 0);
    EXPECT_EQ(Part("ear")->targetColor, white);
}

TEST_F(FillFeatureTest, AStateFilledBeforeTheFirstShowingIsRestoredWithoutFade) {
    DrawingContents* dog = StateAt(1);
    dog->shapePartsColors["nose"] = blue;
    dog->shapePartsSortingOrder["nose"] = 12;
    dog->shapePartsColors.erase("tail"); // no entry: not restored, fades to white
    PartOf(1, "tail")->GetComponent<SpriteRenderer>()->color = red;
    manager->NextShape();
    engine.Step(1 / 60.f);
    SpriteRenderer* nose = PartOf(1, "nose")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(nose->color, blue);
    EXPECT_EQ(nose->sortingOrder, 12);
    EXPECT_EQ(PartOf(1, "nose")->GetComponent<SoShapeScriptPart>()->initialSortingOrder, 2);
    SoShapeScriptPart* tail = PartOf(1, "tail")->GetComponent<SoShapeScriptPart>();
    EXPECT_EQ(tail->targetColor, white);
    EXPECT_NE(PartOf(1, "tail")->GetComponent<SpriteRenderer>()->color, red); // fading to white
}

// The arrow key and the press in one frame: the picture is shown and filled before its parts start.
TEST_F(FillFeatureTest, AFillInTheFrameOfAPicturesFirstShowingKeepsItsInitialOrder) {
    StateAt(1)->currentSortingOrder = 5;
    PointAt(0, 0); // where the dog's ear will be
    manager->NextShape();
    manager->FillFeatureOnClickBegan();
    engine.Step(1 / 60.f);
    SoShapeScriptPart* ear = PartOf(1, "ear")->GetComponent<SoShapeScriptPart>();
    ASSERT_EQ(StateAt(1)->GetHistory()->GetPoolSize(), 1);
    EXPECT_EQ(PartOf(1, "ear")->GetComponent<SpriteRenderer>()->sortingOrder, 6);
    EXPECT_EQ(ear->initialSortingOrder, 1) << "the template's order, not the raised one";
    StateAt(1)->GetHistory()->UnDo();
    EXPECT_EQ(PartOf(1, "ear")->GetComponent<SpriteRenderer>()->sortingOrder, 1);
}

TEST_F(FillFeatureTest, UndoAfterFillsRestoresColoursAndOrders) {
    cat->currentSortingOrder = 3;
    Tap(0); // ear red, order 4
    Choose(blue);
    Tap(1); // nose blue, order 4
    cat->currentSortingOrder = 8;
    Choose({0, 1, 0, 1});
    Tap(0); // ear green, order 9
    history->UnDo();
    EXPECT_EQ(Part("ear")->targetColor, red);
    EXPECT_EQ(OrderOf("ear"), 4);
    EXPECT_EQ(Part("nose")->targetColor, blue);
    history->UnDo();
    history->UnDo();
    EXPECT_EQ(Part("ear")->targetColor, white);
    EXPECT_EQ(OrderOf("ear"), 1); // initialSortingOrder
    // The tables keep the latest fill: undo never touches them.
    EXPECT_EQ(cat->shapePartsColors.at("ear"), Color(0, 1, 0, 1));
}
