// The stamp feature through the game manager's dispatch.
#include <set>

#include "TestWav.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/features/StrokeRig.h"

using namespace GameStateTest;

namespace {

// Selects the stamp tool for each test; taps then go through the rig's dispatch, and placed
// stickers are read back from picture 0.
class StampFeatureTest : public StrokeScene {
  protected:
    void SetUp() override {
        StrokeScene::SetUp();
        // Has to follow the base set-up, which creates the stamp tool and ends by selecting the
        // line tool.
        UseStampTool();
    }
    // Turns the z angle into a signed tilt: a reading of 345 becomes -15, while 14 stays 14.
    static float Tilt(GameObject* stamp) {
        const float z = stamp->transform()->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // Counts the audio sources present in the scene, so a tap that plays nothing leaves the number
    // as it was.
    size_t Sounds() const { return FindObjectsOfType<AudioSource>().size(); }
};

TEST_F(StampFeatureTest, ATapPlacesATiltedStickerAboveEverythingAndRecordsIt) {
    // The two orders differ on purpose. The first sticker must go above the higher one, 7, and so
    // gets 8; the second lands on the same spot and gets 9, which shows that placing a sticker
    // raises the order for the next.
    cat->currentSortingOrder = 2;
    cat->lastPartSortingOrder = 7;
    Tap({1.5f, -0.5f});
    Tap({1.5f, -0.5f});
    std::vector<GameObject*> stamps = Placed(0, "Stamp");
    ASSERT_EQ(stamps.size(), 2u);
    auto* renderer = stamps[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sprite, star->GetImageSprite());
    EXPECT_EQ(renderer->color, Color(1, 0.8f, 0, 1)) << "the content applies its colour";
    EXPECT_EQ(OrderOf(stamps[0]), 8);
    EXPECT_EQ(OrderOf(stamps[1]), 9);
    EXPECT_NEAR(stamps[0]->transform()->position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(stamps[0]->transform()->position().y, -0.5f, 1e-4f);
    EXPECT_EQ(stamps[0]->transform()->parent(), cat->transform());
    ASSERT_EQ(cat->GetHistory()->GetPoolSize(), 2);
    EXPECT_EQ(cat->GetHistory()->Pool()[1].type, History::EType::Object);
    EXPECT_EQ(cat->GetHistory()->Pool()[1].sortingOrder, 9);
    EXPECT_EQ(manager->cursor, nullptr); // the rig has no cursor; nothing fails without one
}

TEST_F(StampFeatureTest, TiltsAreWholeDegreesFromMinusFifteenToFourteen) {
    std::set<int> seen;
    // Calls the handler directly, without frames or pointer input. With 30 possible whole degrees,
    // 300 calls give about ten stickers per value, enough to expect both ends of the range.
    for (int i = 0; i < 300; ++i)
        manager->StampFeatureOnClickBegan();
    for (GameObject* stamp : Placed(0, "Stamp")) {
        const float tilt = Tilt(stamp);
        EXPECT_NEAR(tilt, std::round(tilt), 1e-3f);
        // Rounds rather than casts, because a cast would turn -14.9999 into -14 and lose the lower
        // end.
        seen.insert(int(std::lround(tilt)));
    }
    // The set is sorted, so its first and last entries are the smallest and largest tilt.
    EXPECT_EQ(*seen.begin(), -15);
    EXPECT_EQ(*seen.rbegin(), 14);
    EXPECT_GT(seen.size(), 25u);
}

TEST_F(StampFeatureTest, TheStickerFollowsTheContentsImageAndItsColourOnlyWhenApplied) {
    star->applyColor = false;
    // Gives the content's own sprite field a different picture from its UI image, so the check
    // below can tell which of the two the sticker took.
    star->sprite = Sprite::Create(Texture2D::Create(2, 2)); // not the one shown in the contents row
    manager->currentTool->audioClip =
        AudioClip::Load(TestWav::Write("crellune-stamp-tap", 2.0f, 8000, true).string());
    Tap({0, 0});
    std::vector<GameObject*> stamps = Placed(0, "Stamp");
    ASSERT_EQ(stamps.size(), 1u);
    auto* renderer = stamps[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sprite, star->GetImageSprite());
    EXPECT_EQ(renderer->color, Color(0.5f, 0.5f, 0.5f, 1)) << "the template's colour stays";
    EXPECT_EQ(Sounds(), 1u);
    manager->currentTool->audioClip.reset();
    // The source from the first tap is still counted, so a total of one means this tap added none.
    Tap({0, 0});
    EXPECT_EQ(Sounds(), 1u) << "a tool without a sound stamps silently";
}

TEST_F(StampFeatureTest, AStampThatCouldNotShowItsPictureIsNeitherPlacedNorRecorded) {
    struct Case {
        const char* name;
        // Run inside the loop, not when the table is built, so one case's damage is in place at a
        // time.
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"no content", [&] { manager->currentToolContent.Reset(); }},
        {"a content without an image", [&] { star->GetComponent<UI::Image>()->sprite = nullptr; }},
        {"no template", [&] { manager->stampTemplate.Reset(); }},
        {"a template without a sprite renderer",
         [&] { manager->stampTemplate = GameObject::CreateTemplate("Bare"); }},
        {"no drawing state", [&] { Catalogue()->lastSelectedShape = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps what a case may destroy so that it can be put back after the checks; the tool
        // content and the selected shape are restored by fixed values.
        const Ref<GameObject> stampTemplate = manager->stampTemplate;
        const SpriteAsset image = star->GetImageSprite();
        c.breakIt();
        Tap({0, 0});
        // No sticker, no history entry and an untouched order together rule out a half-finished
        // placement. Nothing resets these between cases, so a leftover from one case would also
        // fail the next ones.
        EXPECT_TRUE(Placed(0, "Stamp").empty());
        EXPECT_EQ(cat->GetHistory()->GetPoolSize(), 0);
        EXPECT_EQ(cat->currentSortingOrder, 0);
        manager->stampTemplate = stampTemplate;
        star->GetComponent<UI::Image>()->sprite = image;
        Catalogue()->lastSelectedShape = 0;
        UseStampTool();
    }
}

} // namespace
