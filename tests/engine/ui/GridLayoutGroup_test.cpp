/*
 * Checks where a grid layout puts its children by comparing their world corners with positions
 * worked out by hand. Each test changes grid values or children, runs a layout pass, and only then
 * reads the corners. The pass is either forced at once through LayoutRebuilder or left to the
 * normal one inside Frame. The fixture's seven cells leave the last row of a three-column grid
 * partly filled, so wrapping is tested too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"

using namespace UiTestKit;

namespace {

// A 400 x 300 panel with its lower-left corner at (100, 100): its top edge is at y = 400.
class GridTest : public UiFixture {
protected:
    void SetUp() override {
        canvas = MakeCanvas();
        panel = MakeRect("Panel", canvas->transform(), 100, 100, 400, 300);
        grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {80, 60};
        grid->spacing = {10, 20};
        grid->padding.left = 5;
        grid->padding.top = 7;
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        for (int i = 0; i < 7; ++i) cells.push_back(CreateUIObject("Cell", panel->transform()));
    }
    // World lower-left corner of cell i.
    Vector2 Corner(int i) {
        Vector3 c[4];
        cells[size_t(i)]->GetWorldCorners(c);
        return {c[0].x, c[0].y};
    }
    // World lower-left corner of the cell at a column and a row counted from the top, for the
    // fixture's cell size and spacing. One step is 80 + 10 = 90 across and 60 + 20 = 80 down, and
    // the last 60 goes from the cell's top edge to its bottom. With start (5, 7), column 1 and row
    // 1 give x = 100 + 5 + 90 = 195 and y = 400 - 7 - 80 - 60 = 253.
    Vector2 Expected(float startX, float startY, int col, int row) {
        return {100 + startX + 90 * col, 400 - startY - 80 * row - 60};
    }
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<RectTransform*> cells;
};

TEST_F(GridTest, FixedColumnCountWithSpacingAndPadding) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    for (int i = 0; i < 7; ++i) {
        ExpectNear(Corner(i), Expected(5, 7, i % 3, i / 3));
        ExpectNear(cells[size_t(i)]->size(), {80, 60});
    }
    int cols = 0, rows = 0;
    // Seven cells in three columns need three rows, the last holding a single cell.
    grid->CellCounts(cols, rows);
    EXPECT_EQ(cols, 3);
    EXPECT_EQ(rows, 3);
}

TEST_F(GridTest, StartCornerAxisAndAlignment) {
    using G = GridLayoutGroup;
    // The start is measured from the panel's top-left corner to the block of cells. The col and
    // row functions map a child index to its place; they are plain function pointers, so the
    // lambdas given for them cannot capture anything.
    struct Case {
        G::Corner corner;
        G::Axis axis;
        TextAnchor align;
        G::Constraint constraint;
        float startX, startY;
        int (*col)(int);
        int (*row)(int);
    };
    // The start corner changes which place is filled first, not where the block sits: from
    // UpperRight, cell 0 goes to column 2, and from LowerLeft to row 2. Centring gives x = 5 +
    // (395 - 260) / 2 = 72.5 and y = 7 + (293 - 220) / 2 = 43.5. In the flexible case four columns
    // take 4 * 80 + 3 * 10 = 350, while five would need 440.
    const Case cases[] = {
        {G::Corner::UpperRight, G::Axis::Horizontal, TextAnchor::UpperLeft, G::Constraint::FixedColumnCount, 5, 7,
         [](int i) { return 2 - i % 3; }, [](int i) { return i / 3; }},
        {G::Corner::LowerLeft, G::Axis::Horizontal, TextAnchor::UpperLeft, G::Constraint::FixedColumnCount, 5, 7,
         [](int i) { return i % 3; }, [](int i) { return 2 - i / 3; }},
        {G::Corner::UpperLeft, G::Axis::Vertical, TextAnchor::UpperLeft, G::Constraint::FixedColumnCount, 5, 7,
         [](int i) { return i / 3; }, [](int i) { return i % 3; }},
        // Block of 3 x 3 cells = 260 x 220 centred in the 395 x 293 inside the padding.
        {G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::MiddleCenter, G::Constraint::FixedColumnCount, 72.5f,
         43.5f, [](int i) { return i % 3; }, [](int i) { return i / 3; }},
        // Flexible: as many 80 + 10 columns as fit 395 wide: four.
        {G::Corner::UpperLeft, G::Axis::Horizontal, TextAnchor::UpperLeft, G::Constraint::Flexible, 5, 7,
         [](int i) { return i % 4; }, [](int i) { return i / 4; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // One grid serves all cases, so each must set all four values or it would inherit them
        // from the case before.
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.align;
        grid->constraint = c.constraint;
        LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(::testing::Message() << "case " << n << " cell " << i);
            ExpectNear(Corner(i), Expected(c.startX, c.startY, c.col(i), c.row(i)));
        }
        ++n;
    }
}

TEST_F(GridTest, RedoneInTheFramePassWhenValuesOrChildrenChange) {
    Frame();
    ExpectNear(Corner(4), Expected(5, 7, 1, 1));
    grid->cellSize = {90, 115};
    grid->spacing = {0, 10};
    // An inactive child takes up no place, so cells[5] moves to index 4, which is column 1, row 1.
    cells[0]->gameObject()->SetActive(false); // the rest move up one place
    Frame();
    ExpectNear(cells[5]->size(), {90, 115});
    // Written out because Expected assumes the old sizes. The row step is now 115 + 10 = 125,
    // giving (195, 153).
    ExpectNear(Corner(5), {100 + 5 + 90 * 1, 400 - 7 - 125 * 1 - 115});
    // A child keeps its pivot: its Transform stands for that point of its cell.
    cells[1]->SetPivot({0.5f, 0.5f});
    Frame();
    // cells[1] now holds the first place, whose top-left corner is (105, 393). Its centre pivot
    // lies half a cell in, at (150, 335.5).
    ExpectNear(Vector2(cells[1]->transform()->position()), {100 + 5 + 45, 400 - 7 - 57.5f});
}

TEST_F(GridTest, ASwitchedOffGridLeavesItsChildrenAlone) {
    grid->SetEnabled(false);
    RectTransform* filler = CreateUIObject("Item", panel->transform());
    // Stretched anchors with zero offsets make the item match the panel exactly, so any
    // interference from the grid would show.
    filler->SetAnchors({0, 0}, {1, 1});
    filler->SetOffsetMin({0, 0});
    filler->SetOffsetMax({0, 0});
    Frame();
    Vector3 c[4];
    filler->GetWorldCorners(c);
    ExpectNear(Vector2(c[0]), {100, 100}); // fills its anchor box: the whole panel
    ExpectNear(Vector2(c[2]), {500, 400});
    // Once enabled, the grid overrides the stretched anchors and places the item at index 7, which
    // is column 1, row 2.
    grid->SetEnabled(true);
    Frame();
    filler->GetWorldCorners(c);
    ExpectNear(Vector2(c[0]), Expected(5, 7, 1, 2)); // the eighth cell
}

TEST_F(GridTest, FitterSizesTheContentToTheGrid) {
    auto* fitter = panel->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Width is 5 + 3 * 80 + 2 * 10 = 265 and height 7 + 3 * 60 + 2 * 20 = 227; spacing counts only
    // between cells.
    ExpectNear(grid->PreferredSize(), {5 + 260, 7 + 220});
    Frame();
    ExpectNear(panel->size(), {265, 227});
    // Ten cells need a fourth row, which adds 60 + 20 = 80 to the height and leaves the width
    // alone.
    CreateUIObject("Cell", panel->transform());
    CreateUIObject("Cell", panel->transform());
    CreateUIObject("Cell", panel->transform());
    Frame();
    ExpectNear(panel->size(), {265, 227 + 80});
}

} // namespace
