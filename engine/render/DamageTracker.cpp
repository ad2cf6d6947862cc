/*
 * Collects changed pixel rectangles, clipped to the bounds given by Reset, and lets Merge reduce
 * them to a few boxes that do not overlap.
 */
#include "engine/render/DamageTracker.h"

#include <algorithm>

namespace Korvane::Engine {

void DamageTracker::Reset(int w, int h) {
    width = w;
    height = h;
    boxes.clear();
}

void DamageTracker::Add(const RectInt& box) {
    RectInt c = IntersectRect(box, {0, 0, width, height});
    if (!c.Empty()) boxes.push_back(c);
}

void DamageTracker::AddEverything() {
    boxes.clear();
    Add({0, 0, width, height});
}

void DamageTracker::Merge() {
    bool merged = true;
    while (merged) {
        merged = false;
        // Starts over after each join, because the grown box may now overlap one it was already
        // compared with. Each join removes a box, so the loop ends.
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (RectsOverlap(boxes[i], boxes[j])) {
                    boxes[i] = UnionRect(boxes[i], boxes[j]);
                    boxes[j] = boxes.back();
                    boxes.pop_back();
                    merged = true;
                    break;
                }
    }
    if (boxes.size() > mostBoxes) { // scattered changes: one box is cheaper than many passes
        RectInt all = boxes[0];
        for (const RectInt& r : boxes)
            all = UnionRect(all, r);
        boxes.assign(1, all);
    }
}

} // namespace Korvane::Engine
