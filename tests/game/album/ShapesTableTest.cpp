// The album table builder: pages, items and pointers from the catalogue, the picture copies, the
// page the album opens on, the page it writes back, and which picture a tap opens.
#include "game/album/AlbumRig.h"
#include "game/album/ShapeThumbnail.h"

namespace AlbumTest {
namespace {

class ShapesTableTest : public AlbumRig {};

// Lists direct children only, in sibling order, so front and back are a page's first and last
// item.
std::vector<std::string> ChildNames(const GameObject* o) {
    std::vector<std::string> names;
    for (Transform* child : o->transform()->Children())
        names.push_back(child->gameObject()->name);
    return names;
}

TEST_F(ShapesTableTest, TwentyFivePicturesTwelveAPageMakeThreePagesWithTheirItemsAndPointers) {
    LogCapture log;
    // 25 pictures at 12 a page split into 12, 12 and 1: the second page runs from item 13 to item
    // 24, and the third holds item 25 alone.
    Load(Layout(25, 12));

    ASSERT_EQ(slider->PageCount(), 3);
    EXPECT_EQ(Page(0)->name, "Group-01");
    EXPECT_EQ(Page(2)->name, "Group-03");
    EXPECT_EQ(Page(1)->GetComponent<GroupScript>()->Index, 1);
    EXPECT_EQ(ChildNames(Page(2)), std::vector<std::string>{"Shape-25"});
    EXPECT_EQ(ChildNames(Page(1)).front(), "Shape-13");
    EXPECT_EQ(ChildNames(Page(1)).back(), "Shape-24");
    ASSERT_EQ(slider->pointers.size(), 3u);
    EXPECT_EQ(slider->pointers[2]->name, "Pointer-03");
    EXPECT_EQ(slider->pointers[2]->GetComponent<PointerScript>()->group.Get(),
              Page(2)->GetComponent<GroupScript>());
    ASSERT_EQ(ShapesTable::shapes.size(), 25u);
    // The list counts from 0 while IDs and item names count from 1, so index 6 holds number 7.
    EXPECT_EQ(ShapesTable::shapes[6]->ID, 7);
    EXPECT_EQ(ShapesTable::shapes[6]->gameObject()->name, "Shape-7");
    EXPECT_EQ(Page(0)->GetComponent<UI::GridLayoutGroup>()->constraintCount, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "New shapes have been created"));
}

TEST_F(ShapesTableTest, PictureCopiesShowOnlyThePictureAndWhatTheyLostNeverWoke) {
    AlbumLayout hubs = Layout(3);
    // Gives the catalogue pictures the hub component that their copies must lose; the search
    // further down then finds just the scene's own.
    hubs.withHubOnPictures = true;
    Load(hubs);
    const int partsOfTheCatalogue = WakeProbe::awakened; // the templates never wake

    GameObject* copy = Item(2)->transform()->Find("Content")->GetChild(0)->gameObject();
    EXPECT_EQ(copy->name, "pic2");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->Find("Parts"), nullptr);
    EXPECT_EQ(copy->GetComponent<UI::EventTrigger>(), nullptr);
    EXPECT_EQ(copy->GetComponent<UIScriptEvents>(), nullptr);
    EXPECT_EQ(WakeProbe::awakened, partsOfTheCatalogue) << "removed parts woke for a frame";
    EXPECT_EQ(FindObjectsOfType<UIScriptEvents>().size(), 1u) << "only the scene's own hub";
    EXPECT_EQ(GameObject::Find("ear"), nullptr) << "no fillable part of a copy is in the scene";

    auto* rect = copy->GetComponent<UI::RectTransform>();
    // Anchors at (0, 0) and (1, 1) tie the copy to the opposite corners of its parent, so it
    // stretches with the item's content area.
    EXPECT_EQ(rect->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), Vector2(1, 1));
    // Half the screen's width over its height: 0.5 * 1280 / 800 = 0.8, the same for x and y, while
    // z is flattened to 0.
    const float s = 0.5f * 1280.0f / 800.0f;
    EXPECT_EQ(copy->transform()->localScale, Vector3(s, s, 0));
    EXPECT_GT(copy->GetComponent<ShapeThumbnail>()->ChildScale(), 0);
}

TEST_F(ShapesTableTest, PictureScaleFollowsTheScreenAndAScreenWithoutHeightCountsAsSquare) {
    struct Case {
        int width, height;
        float scale;
        bool warned;
    } cases[] = {{2000, 1000, 1.0f, false}, {1280, 800, 0.8f, false}, {1280, 0, 0.5f, true}};
    // The scale is half of width over height: 2000x1000 gives 0.5 * 2 = 1.0 and 1280x800 gives 0.5
    // * 1.6 = 0.8. A height of 0 cannot be divided by, so the ratio counts as 1, which gives 0.5
    // and a warning.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The size has to be set before the scene loads, so that the table is built for this
        // screen.
        Screen::SetSize(c.width, c.height);
        LogCapture log;
        Load(Layout(2));
        EXPECT_FLOAT_EQ(table->PictureScale(), c.scale);
        EXPECT_EQ(log.Contains(LogLevel::Warning,
                               "Album: the screen has no size; pictures are scaled as for a square screen"),
                  c.warned);
    }
}

TEST_F(ShapesTableTest, EmptyCatalogueEntriesGiveItemsWithoutAPictureAndKeepTheNumbering) {
    LogCapture log;
    AlbumLayout gaps = Layout(4);
    // Index 1 is the second entry. Item 2 still exists but has no child under "Content", and item
    // 3 still shows pic3 because the gap is not closed up.
    gaps.emptyEntries = {1};
    Load(gaps);
    ASSERT_EQ(ShapesTable::shapes.size(), 4u);
    EXPECT_EQ(Item(2)->transform()->Find("Content")->childCount(), 0);
    EXPECT_EQ(Item(3)->transform()->Find("Content")->GetChild(0)->gameObject()->name, "pic3");
    EXPECT_EQ(ShapesTable::shapes[3]->ID, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Album: 1 catalogue entries have no picture; their items stay empty"));
}

TEST_F(ShapesTableTest, PicturesPerPageBelowOneCountsAsOne) {
    // Both zero and a negative number end up as one a page, so three pictures make three pages;
    // the warning quotes the number as it was given.
    for (int perPage : {0, -3}) {
        SCOPED_TRACE(perPage);
        LogCapture log;
        Load(Layout(3, perPage));
        EXPECT_EQ(slider->PageCount(), 3);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "Album: shapesPerGroup is " + std::to_string(perPage) + "; using 1"));
    }
}

TEST_F(ShapesTableTest, AnEmptyCatalogueMakesNoPagesAndSaysSo) {
    // Opened before the load, because both messages are given while the scene is being built.
    LogCapture log;
    Load(Layout(0));
    EXPECT_EQ(slider->PageCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "There are no Shapes found"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No groups found"));
}

// The album opens on the page of the picture drawn last, with one and with twelve a page.
TEST_F(ShapesTableTest, TheAlbumOpensOnThePageOfTheCurrentPicture) {
    // Pictures and pages both count from 0, so a valid picture's page is lastSelected / perPage in
    // whole numbers: 20 / 12 = 1, 24 / 12 = 2 and 11 / 12 = 0. A negative picture falls back to
    // the first page.
    struct Case {
        int pictures, perPage, lastSelected, page;
    } cases[] = {
        {6, 1, 3, 3},    // one a page: page and picture agree
        {25, 12, 20, 1}, // picture 21 is on the second page (not page 20 of 3)
        {25, 12, 24, 2}, {25, 12, 11, 0}, {25, 12, 99, 2}, // out of the catalogue: the last page there is
        {25, 12, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pictures << " pictures, " << c.perPage << " a page, picture " << c.lastSelected);
        Load(Layout(c.pictures, c.perPage), c.lastSelected);
        EXPECT_EQ(slider->currentGroupIndex, c.page);
        // The counter shown to the player counts from 1, so page index 1 of three reads "2/3".
        EXPECT_EQ(Counter(), std::to_string(c.page + 1) + "/" + std::to_string(slider->PageCount()));
    }
}

TEST_F(ShapesTableTest, TurningPagesMakesThePageInViewTheCurrentPicturesPage) {
    Load(Layout(25, 12), 14);
    ASSERT_EQ(slider->currentGroupIndex, 1);
    // Page 1 begins at picture 12, so if opening the album wrote the page back as a turn does, the
    // 14 would become 12.
    EXPECT_EQ(Catalogue()->lastSelectedShape, 14) << "restoring the page keeps the picture";

    // A turn stores the first picture of the new page, page * perPage: 2 * 12 = 24.
    slider->NextGroup();
    EXPECT_EQ(Catalogue()->lastSelectedShape, 24) << "the first picture of the third page";
    slider->NextGroup(); // loops to the first page
    EXPECT_EQ(Catalogue()->lastSelectedShape, 0);

    // With one a page the page index is the picture index, so two turns from 0 end at picture 2.
    Load(Layout(6, 1), 0);
    slider->NextGroup();
    slider->NextGroup();
    EXPECT_EQ(Catalogue()->lastSelectedShape, 2);

    AlbumLayout unsaved = Layout(6, 1);
    unsaved.save = false;
    Load(unsaved, 0);
    // The album is open on page 0, so 4 matches neither that page nor the next; a write by the
    // turn would leave 1 here.
    Catalogue()->lastSelectedShape = 4;
    slider->NextGroup();
    EXPECT_EQ(Catalogue()->lastSelectedShape, 4) << "without saving, paging leaves the picture alone";
}

TEST_F(ShapesTableTest, TappingAnItemOpensItsOwnPicture) {
    struct Case {
        int perPage, id;
    } cases[] = {{12, 3}, {12, 5}, {1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perPage << " a page, item " << c.id);
        // The item has to be on the page in view to be tapped. With twelve a page all six are on
        // the first page, but with one a page item 4 needs the album opened on picture 3.
        Load(Layout(6, c.perPage), c.perPage == 1 ? c.id - 1 : 0);
        // The tap point is worked out once from the item's corners, so the page must have come to
        // rest first.
        Settle();
        Vector3 corners[4];
        Item(c.id)->GetComponent<UI::RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the item's centre.
        const Vector3 screen = Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f);
        input.Click(screen.x, screen.y);
        Steps(1);
        // Compared after a single step, while the album's items are still there to compare with;
        // two steps later Game is the active scene.
        EXPECT_EQ(OstrelTableShape::selectedShape.Get(),
                  ShapesTable::shapes[static_cast<size_t>(c.id - 1)].Get());
        EXPECT_EQ(Catalogue()->lastSelectedShape, c.id - 1);
        Steps(2);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
    }
}

TEST_F(ShapesTableTest, TappingAPagePointerTurnsToItsPage) {
    Load(Layout(6, 1));
    Settle();
    GameObject* third = slider->pointers.at(2).Get();
    ASSERT_EQ(third->name, "Pointer-03");
    // Invokes the button's event directly, so the test depends on what the pointer is wired to and
    // not on where it lies on the screen.
    third->GetComponent<UI::Button>()->onClick.Invoke();
    EXPECT_EQ(slider->currentGroupIndex, 2);
    EXPECT_EQ(Catalogue()->lastSelectedShape, 2);
    // The pointer of the page in view is opaque, and that of the page just left is dimmed to 0.3.
    EXPECT_FLOAT_EQ(slider->pointers[2]->GetComponent<UI::Image>()->color.a, 1.0f);
    EXPECT_FLOAT_EQ(slider->pointers[0]->GetComponent<UI::Image>()->color.a, 0.3f);

    // An event without a pointer object must be ignored, leaving the album on the page it had
    // reached.
    hub->PointerButtonEvent(nullptr);
    EXPECT_EQ(slider->currentGroupIndex, 2);
}

} // namespace
} // namespace AlbumTest
