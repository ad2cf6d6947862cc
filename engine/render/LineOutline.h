// LineOutline: the outline of a line as one closed polygon, for lines drawn by coverage (one
// colour, no texture). It is the shape LineTessellator's triangles show, without the feathers:
// the rasteriser anti-aliases its edges by exact area coverage instead, and a stroke is blended
// once per pixel however much of it overlaps itself.
//
// - Same shape rules as the tessellator: width by the fraction of the length, round caps or
//   square ends (half a pixel beyond the end point, where the tessellator's fade is half way),
//   round / mitred / bevelled corners with miterLimit, duplicate and non-finite points skipped,
//   one position with caps a disc of the start width.
// - The loop is: start cap, left side forward, end cap, right side back. On the inner side of a
//   corner it meets at the inner mitre point when that lies on both segments, else it passes
//   through the corner point. Either way the loop is the sum of the segments' quads, the outer
//   corner wedges and the caps (less the overlap of neighbouring quads), so filled with the
//   non-zero rule it covers exactly their union, however tight the turns; and a change to some
//   points changes the winding only near them (pieces of the outline are damage-tracked alone).
// - Marks: for every kept point, where its stretch of each side starts (plus one past the end);
//   the render system cuts the outline into pieces between marks for boxes and hashes.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LineTessellator.h"

namespace Korvane::Engine {

struct LineOutline {
    std::vector<Vector2> left, right; // world units, both forward along the line
    std::vector<Vector2> startCap,
        endCap; // right[0] -> left[0] and left.back() -> right.back(), ends excluded
    std::vector<int> leftMarks, rightMarks; // per kept point, and one past the last
    bool dot = false;                       // a lone position: `left` is the whole ring

    bool Empty() const { return left.empty(); }
    void Clear();
};

// Replaces `out` with the outline of `points` in `style` (pixelsPerUnit sets the square ends'
// half pixel). Invisible lines (no width, no points) give an empty outline.
void BuildLineOutline(std::span<const Vector3> points, const LineStyle& style, LineOutline& out);

} // namespace Korvane::Engine
