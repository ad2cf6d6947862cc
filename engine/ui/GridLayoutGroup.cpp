/*
 * Places child rectangles in equal cells and skips the work while nothing relevant has changed.
 * Rebuild compares the current settings, size and child placements with those stored after the
 * last layout, and calls LayOut only on a difference, a dirty flag or force. LayOut and
 * PreferredSize both take their columns and rows from CellCounts, so the placed block and the
 * reported size agree for the same inputs.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

namespace {
// Rounds up, so 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// How many cells of `cell` with `gap` between them fit into `space` (at least 1).
int Fit(float space, float cell, float gap) {
    // The last cell has no gap after it, so one gap is added to the space: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The small extra term stops float rounding from
    // losing a cell that fits exactly.
    float step = cell + gap;
    // Cells that do not advance set no limit; CellCounts cuts this down to the number of children.
    if (step <= 0) return INT_MAX;
    return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / step)));
}
} // namespace

std::vector<RectTransform*> GridLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    if (!t) return out;
    for (Transform* child : t->Children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf()) continue;
        if (auto* rt = o->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void GridLayoutGroup::CellCounts(int& columns, int& rows) const {
    int n = static_cast<int>(LayoutChildren().size());
    auto* rt = GetComponent<RectTransform>();
    Vector2 size = rt ? rt->size() : Vector2{};
    int cols, rowsWanted;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        rowsWanted = std::max(1, CeilDiv(n, cols));
    } else if (constraint == Constraint::FixedRowCount) {
        rowsWanted = std::max(1, constraintCount);
        cols = std::max(1, CeilDiv(n, rowsWanted));
    } else {
        cols = Fit(size.x - padding.left - padding.right, cellSize.x, spacing.x);
        rowsWanted = Fit(size.y - padding.top - padding.bottom, cellSize.y, spacing.y);
    }
    int count = std::max(1, n);
    // The count along the start axis is settled first, then the other is capped at what the
    // children need. With 2 children and room for 5 x 4 cells, Horizontal gives 2 columns and 1
    // row, so alignment works on the occupied block and not on empty cells.
    if (startAxis == Axis::Horizontal) {
        columns = std::clamp(cols, 1, count);
        rows = std::clamp(rowsWanted, 1, std::max(1, CeilDiv(n, columns)));
    } else {
        rows = std::clamp(rowsWanted, 1, count);
        columns = std::clamp(cols, 1, std::max(1, CeilDiv(n, rows)));
    }
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int cols = 0, rows = 0;
    CellCounts(cols, rows);
    // CellCounts reports at least 1 x 1, so an empty grid is reset here to take up its padding
    // alone.
    if (LayoutChildren().empty()) cols = rows = 0;
    auto span = [](int cells, float cell, float gap) { return cells <= 0 ? 0.0f : cells * cell + (cells - 1) * gap; };
    return {padding.left + padding.right + span(cols, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

GridLayoutGroup::Inputs GridLayoutGroup::Current() const {
    auto* rt = GetComponent<RectTransform>();
    return {padding, cellSize, spacing, rt ? rt->size() : Vector2{}, startCorner, startAxis, childAlignment, constraint, constraintCount};
}

std::vector<GridLayoutGroup::Placed> GridLayoutGroup::Snapshot(const std::vector<RectTransform*>& children) {
    std::vector<Placed> out;
    out.reserve(children.size());
    for (RectTransform* c : children)
        out.push_back({c->SlotOf().Key(), c->anchorMin(), c->anchorMax(), c->pivot(), c->sizeDelta(), c->anchoredPosition()});
    return out;
}

void GridLayoutGroup::Rebuild(bool force) {
    // Returning here leaves dirty set, so a request made while the grid is disabled still counts
    // once it is enabled.
    if (!isActiveAndEnabled() || !GetComponent<RectTransform>()) return;
    std::vector<RectTransform*> children = LayoutChildren();
    Inputs now = Current();
    // Snapshots keep sibling order and object keys, so a reordered or replaced child also triggers
    // a layout.
    if (!force && !dirty && now == last && Snapshot(children) == lastChildren) return;
    last = now;
    dirty = false;
    LayOut(children);
    // Taken after LayOut, so it records where the grid put the children; a later mismatch means
    // something else moved them.
    lastChildren = Snapshot(children);
}

void GridLayoutGroup::LayOut(const std::vector<RectTransform*>& children) {
    if (children.empty()) return;
    int n = static_cast<int>(children.size());
    int cols = 1, rows = 1;
    CellCounts(cols, rows);
    int perMain = startAxis == Axis::Horizontal ? cols : rows;

    Vector2 size = GetComponent<RectTransform>()->size();
    Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    float innerW = size.x - padding.left - padding.right;
    float innerH = size.y - padding.top - padding.bottom;
    // Alignment shares out the leftover space: 500 inside and a block of 320 leave 180, and a
    // fraction of 0.5 shifts the block by 90. A block larger than the space gives a negative
    // shift.
    float startX = padding.left + (innerW - block.x) * HorizontalFraction(childAlignment);
    float startY = padding.top + (innerH - block.y) * VerticalFractionFromTop(childAlignment);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors the index for the start corner: with 3 columns, 0 becomes 2.
        if (fromRight) x = cols - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        RectTransform* c = children[i];
        c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, startX + (cellSize.x + spacing.x) * x, cellSize.x);
        c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, startY + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

} // namespace Korvane::Engine::UI
