// The paged slider: flings and the nearest page, looping at both ends, the end buttons, the
// counter, the pointers, which pages keep their items, the glide, the keys, and page order.
#include <cmath>

#include "game/album/AlbumRig.h"

namespace AlbumTest {
namespace {

class ScrollScriptSliderTest : public AlbumRig {};

// The limit of 350 is exclusive: 350 either way stays, 351 turns. Negative speed moves the content
// left and so leads to the next page. With looping on, -2000 from page 4 wraps to 0, and 2000 from
// page 0 wraps to 4.
TEST_F(ScrollScriptSliderTest, AFlingBeyondTheThresholdTurnsThePageOtherwiseTheNearestPageWins) {
    struct Case {
        float velocity;
        int from, to;
    } cases[] = {{-351, 2, 3}, {-350, 2, 2}, {351, 2, 1}, {350, 2, 2}, {-2000, 4, 0}, {2000, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "velocity " << c.velocity << " from page " << c.from);
        Load(Layout(5, 1), c.from);
        // The glide has to be over first, so that the nearest page at release is the start page;
        // the two rows at 350 rely on that.
        Settle();
        scroll->SetVelocity({c.velocity, 0});
        slider->OnDragEnd();
        EXPECT_EQ(slider->currentGroupIndex, c.to);
    }
}

TEST_F(ScrollScriptSliderTest, AfterASlowDragTheNearestPageIsChosen) {
    Load(Layout(5, 1), 1);
    Settle();
    auto* content = slider->scrollContent.Get();
    // A page is 1000 wide and the gap is 0.3 of that, so pages are 1300 apart. The drag covers
    // 858, more than half a step, taking the content from -1300 to -2158, which is nearer to -2600
    // than to the start.
    const float pageStep = 1000 * 1.3f;
    // Dragged two thirds of the way towards page 3, then let go without speed.
    content->SetAnchoredPosition(content->anchoredPosition() - Vector2{pageStep * 0.66f, 0});
    // Brings the layout up to date at once, since no frame runs between the move and the release.
    UI::Canvas::ForceUpdateCanvases();
    // Any leftover speed could count as a fling; at zero only the distance decides.
    scroll->StopMovement();
    slider->OnDragEnd();
    EXPECT_EQ(slider->currentGroupIndex, 2);
    Settle();
    EXPECT_NEAR(content->anchoredPosition().x, -2 * pageStep, ScrollScriptSlider::kSnapDistance);
}

TEST_F(ScrollScriptSliderTest, PagingLoopsAtBothEndsAndTheEndButtonsFollowTheEnds) {
    struct Case {
        bool loop;
        int from;
        bool next;
        int to;
    } cases[] = {{true, 9, true, 0},
                 {true, 0, false, 9},
                 {false, 9, true, 9},
                 {false, 0, false, 0},
                 {true, 4, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.loop ? "loop" : "no loop") << " from " << c.from
                                        << (c.next ? " next" : " previous"));
        // Ten pages with one picture each, so the page index can be compared directly with the
        // catalogue's picture index below.
        AlbumLayout s = Layout(10, 1);
        s.loop = c.loop;
        Load(s, c.from);
        Catalogue()->lastSelectedShape = -1; // shows each report
        c.next ? slider->NextGroup() : slider->PreviousGroup();
        EXPECT_EQ(slider->currentGroupIndex, c.to);
        EXPECT_EQ(Catalogue()->lastSelectedShape, c.to) << "every step reports its page, the same one too";
        // The buttons follow the page reached, even when looping: next from page 9 lands on 0, so
        // "PreviousButton" is off, "NextButton" is on and the counter reads "1/10".
        EXPECT_EQ(Interactable("PreviousButton"), c.to != 0);
        EXPECT_EQ(Interactable("NextButton"), c.to != 9);
        EXPECT_EQ(Counter(), std::to_string(c.to + 1) + "/10");
    }
}

TEST_F(ScrollScriptSliderTest, ASinglePageDisablesBothButtonsAndEveryTurnStaysOnIt) {
    Load(Layout(3, 12));
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_FALSE(Interactable("PreviousButton"));
    EXPECT_FALSE(Interactable("NextButton"));
    input.Key(KeyCode::RightArrow);
    Steps(1);
    // Fast enough to turn a page, but with a single page the turn ends on the same one.
    scroll->SetVelocity({-900, 0});
    slider->OnDragEnd();
    EXPECT_EQ(slider->currentGroupIndex, 0);
    EXPECT_TRUE(slider->IsLerping()) << "re-snapped";
}

TEST_F(ScrollScriptSliderTest, OnlyTheCurrentPageAndItsNeighboursKeepTheirItems) {
    Load(Layout(8, 1), 4);
    slider->NextGroup();
    // The turn goes from page 4 to 5, so pages 4, 5 and 6 keep their items and the rest have them
    // switched off.
    for (int page = 0; page < 8; ++page)
        EXPECT_EQ(PageAwake(page), page >= 4 && page <= 6) << "page " << page;
    EXPECT_TRUE(Page(0)->activeSelf()) << "pages themselves stay active";
}

TEST_F(ScrollScriptSliderTest, TheCurrentPointerIsLitAndTheOthersDimmed) {
    Load(Layout(4, 1));
    // The rig sets no sprite for the lit pointer, so one is supplied before the turn that should
    // apply it.
    slider->pointerEnabled = Sprite::Create(Texture2D::Create(2, 2));
    slider->NextGroup();
    auto alpha = [&](int i) {
        return slider->pointers[static_cast<size_t>(i)]->GetComponent<UI::Image>()->color.a;
    };
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    EXPECT_FLOAT_EQ(alpha(0), 0.3f);
    EXPECT_EQ(slider->pointers[1]->GetComponent<UI::Image>()->sprite, slider->pointerEnabled);
}

TEST_F(ScrollScriptSliderTest, TheFirstGlideArrivesAtOnceAndLaterOnesGlide) {
    Load(Layout(6, 1), 3);
    EXPECT_FALSE(slider->IsLerping()) << "the start page shows in the first frames";
    // Page 3 lies three steps of 1300 to the left, at -3900, and is reached within the two frames
    // that Load runs.
    EXPECT_NEAR(slider->scrollContent->anchoredPosition().x, -3 * 1300.0f, ScrollScriptSlider::kSnapDistance);

    slider->NextGroup();
    EXPECT_FLOAT_EQ(slider->LerpSpeedNow(), 8);
    Steps(1);
    EXPECT_TRUE(slider->IsLerping());
    // Despite the name this is just a point on the way: after one frame the content must lie
    // strictly between -3900 and -5200.
    const float halfway = slider->scrollContent->anchoredPosition().x;
    EXPECT_LT(halfway, -3 * 1300.0f);
    EXPECT_GT(halfway, -4 * 1300.0f);
    Settle();
    EXPECT_FALSE(slider->IsLerping());
}

// Each press gets a frame of its own. The path is page 0, 1, back to 0, then round the start to 2.
TEST_F(ScrollScriptSliderTest, ArrowKeysTurnPages) {
    Load(Layout(3, 1));
    input.Key(KeyCode::RightArrow);
    Steps(1);
    EXPECT_EQ(slider->currentGroupIndex, 1);
    input.Key(KeyCode::LeftArrow);
    Steps(1);
    input.Key(KeyCode::LeftArrow);
    Steps(1);
    EXPECT_EQ(slider->currentGroupIndex, 2) << "looped to the last page";
}

// Sorted as text, "Group-101" would come before "Group-2". The samples sit on both sides of the
// change to three digits, and names count from one, so index 100 is "Group-101".
TEST_F(ScrollScriptSliderTest, PagesAndPointersKeepTheirOrderBeyondNinetyNinePages) {
    Load(Layout(120, 1));
    ASSERT_EQ(slider->PageCount(), 120);
    for (int i : {0, 9, 99, 100, 119}) {
        EXPECT_EQ(Page(i)->GetComponent<GroupScript>()->Index, i);
        EXPECT_EQ(slider->pointers[static_cast<size_t>(i)]->GetComponent<PointerScript>()->group->Index, i);
    }
    EXPECT_EQ(Page(100)->name, "Group-101");
}

TEST_F(ScrollScriptSliderTest, PageIndexesFromOutsideAreClamped) {
    Load(Layout(4, 1));
    Page(2)->GetComponent<GroupScript>()->Index = 57; // a page that claims to be elsewhere
    // The pointer leads to the Index its page claims, 57, which is cut to 3, the last of four
    // pages. Below, -8 is raised to 0 in the same way.
    slider->pointers[2]->GetComponent<UI::Button>()->onClick.Invoke();
    EXPECT_EQ(slider->currentGroupIndex, 3);
    slider->currentGroupIndex = -8;
    slider->GoToCurrentGroup();
    EXPECT_EQ(slider->currentGroupIndex, 0);
}

TEST_F(ScrollScriptSliderTest, ANewAspectResizesThePageCellsInTheNextFrame) {
    Load(Layout(2, 1));
    auto* grid = slider->groupsGridLayout.Get();
    EXPECT_EQ(grid->cellSize, Vector2(1000, 500));
    // A deliberately wrong size, so that the check below passes only if the slider really sets the
    // cells again after the aspect change.
    grid->cellSize = {1, 1};
    Camera::main()->SetAspect(1.0f);
    Steps(1);
    // The view itself is still 1000 x 500, so the cells return to that size, with a gap of 0.3 x
    // 1000 = 300.
    EXPECT_EQ(grid->cellSize, Vector2(1000, 500));
    EXPECT_FLOAT_EQ(grid->spacing.x, 300);
}

} // namespace
} // namespace AlbumTest
