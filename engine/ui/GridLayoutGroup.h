// GridLayoutGroup: places its active RectTransform children in a grid of equal cells.
//   cellSize, spacing, padding   the cells, the gaps between them, the margin inside the rect;
//   startCorner / startAxis      where the first cell is and whether cells fill rows first
//                                (Horizontal) or columns first (Vertical);
//   childAlignment               where the block of cells sits when it is smaller than the rect;
//   constraint                   Flexible: as many columns as fit the width; FixedColumnCount /
//                                FixedRowCount: exactly constraintCount columns / rows.
// Each child gets its anchors on the upper-left corner and the cell's size; its pivot is kept.
// The grid is redone in the UI's frame pass whenever one of these values, its own size, its list
// of children or a child's placement (moved or resized by someone else) changes, and at once by
// LayoutRebuilder::ForceRebuildLayoutImmediate. While disabled it leaves its children alone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

namespace Korvane::Engine::UI {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

class GridLayoutGroup final : public Behaviour {
    KORVANE_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // The children the grid places: active, with a RectTransform, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Columns and rows the current children take.
    void CellCounts(int& columns, int& rows) const;
    // The size that holds all cells with padding (for a ContentSizeFitter).
    Vector2 PreferredSize() const;

    // Lays the children out now if anything changed since the last time (or always when forced).
    void Rebuild(bool force = false);
    // The next frame pass lays the children out even if nothing seems to have changed.
    void SetDirty() { dirty = true; }

private:
    struct Inputs {
        RectOffset padding;
        Vector2 cellSize, spacing, size;
        Corner startCorner;
        Axis startAxis;
        TextAnchor childAlignment;
        Constraint constraint;
        int constraintCount;
        bool operator==(const Inputs&) const = default;
    };
    // A child as the grid left it.
    struct Placed {
        uint64_t id;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        bool operator==(const Placed&) const = default;
    };
    Inputs Current() const;
    void LayOut(const std::vector<RectTransform*>& children);
    static std::vector<Placed> Snapshot(const std::vector<RectTransform*>& children);

    Inputs last{};
    std::vector<Placed> lastChildren;
    bool dirty = true;
};

} // namespace Korvane::Engine::UI
