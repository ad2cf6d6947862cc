// DamageTracker: which pixel boxes of one render target must be redrawn this frame.
//
// Whatever is drawn is remembered as pieces: a stable `sub` key within its owner, a hash of
// everything that reaches the pixels, and the pixel box it covers. Comparing an owner's pieces
// of last frame with this frame's marks the boxes of pieces that appeared, vanished or changed
// (old and new box both). Boxes are clipped to the target; Merge() joins overlapping boxes until
// none overlap, and falls back to one box around everything when changes are scattered widely.
// Plain data, no rendering: tested on its own.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"

namespace Korvane::Engine {

// Inline: the drawing loops test every piece against every box they redraw.
inline RectInt IntersectRect(const RectInt& a, const RectInt& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

inline RectInt UnionRect(const RectInt& a, const RectInt& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

inline bool RectsOverlap(const RectInt& a, const RectInt& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class DamageTracker {
  public:
    void Reset(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }

    void Add(const RectInt& box);
    // Every box of `pieces` (an owner that vanished).
    template <class Piece> void AddAll(const std::vector<Piece>& pieces) {
        for (const Piece& p : pieces)
            Add(p.box);
    }
    // Marks what differs between an owner's pieces of last frame and of this frame; `changed` is
    // called with each piece and the box marked for it (old and new; of an extended piece, only
    // what it gained or lost).
    template <class Piece, class Changed>
    void Compare(const std::vector<Piece>& before, const std::vector<Piece>& after, Changed&& changed);
    template <class Piece> void Compare(const std::vector<Piece>& before, const std::vector<Piece>& after) {
        Compare(before, after, [](const Piece&, const RectInt&) {});
    }

    // Joins overlapping boxes; many scattered boxes become one.
    void Merge();
    const std::vector<RectInt>& Boxes() const { return boxes; }
    bool Empty() const { return boxes.empty(); }
    // Replaces everything with one box over the whole target.
    void AddEverything();

    static constexpr size_t mostBoxes = 48;

  private:
    int width = 0, height = 0;
    std::vector<RectInt> boxes;
    std::unordered_map<uint64_t, size_t> scratch;
};

template <class Piece, class Changed>
void DamageTracker::Compare(const std::vector<Piece>& before, const std::vector<Piece>& after,
                            Changed&& changed) {
    auto mark = [&](const Piece& p, const RectInt& box) {
        Add(box);
        changed(p, box);
    };
    auto differ = [&](const Piece& old, const Piece& now) {
        if (old.hash == now.hash && old.box == now.box) return;
        if (now.extended) {
            mark(now, now.added); // what it had is drawn as it was
            return;
        }
        mark(old, old.box);
        mark(now, now.box);
    };
    bool sameSubs = before.size() == after.size();
    for (size_t i = 0; sameSubs && i < before.size(); ++i)
        sameSubs = before[i].sub == after[i].sub;
    if (sameSubs) {
        for (size_t i = 0; i < before.size(); ++i)
            differ(before[i], after[i]);
        return;
    }
    scratch.clear();
    scratch.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i)
        scratch[before[i].sub] = i;
    for (const Piece& p : after) {
        auto it = scratch.find(p.sub);
        if (it == scratch.end()) {
            mark(p, p.box);
            continue;
        }
        differ(before[it->second], p);
        scratch.erase(it);
    }
    for (auto& [sub, i] : scratch)
        mark(before[i], before[i].box);
}

} // namespace Korvane::Engine
