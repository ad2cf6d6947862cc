#include "engine/render/DamageTracker.h"

#include <algorithm>

namespace Korvane::Engine {

RectInt IntersectRect(const RectInt& a, const RectInt& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

RectInt UnionRect(const RectInt& a, const RectInt& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectsOverlap(const RectInt& a, const RectInt& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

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
