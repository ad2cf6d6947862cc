// LinePoints (internal to the line builders): the points a line keeps, shared by
// LineTessellator and LineOutline so both see the same line.
#pragma once

#include <cmath>
#include <span>

#include "engine/core/Math.h"

namespace Korvane::Engine::detail {

constexpr float duplicateDistance = 1e-5f;

inline bool Finite(float v) {
    return std::isfinite(v);
}

// Walks the points that the tessellation keeps: finite ones, each far enough from the last kept.
// Both passes use it, so they agree on the total length to the last bit.
class DistinctPoints {
  public:
    explicit DistinctPoints(std::span<const Vector3> p) : points(p) {}
    bool Next(Vector2& out) {
        while (index < points.size()) {
            const Vector3& p = points[index++];
            if (!Finite(p.x) || !Finite(p.y)) continue;
            Vector2 q{p.x, p.y};
            if (havePrevious && (q - previous).SqrMagnitude() <= duplicateDistance * duplicateDistance)
                continue;
            previous = q;
            havePrevious = true;
            out = q;
            return true;
        }
        return false;
    }

    // Where the walk stands: the next raw index and the last kept point.
    struct State {
        size_t index = 0;
        Vector2 previous;
        bool havePrevious = false;
    };
    State Save() const { return {index, previous, havePrevious}; }
    void Restore(const State& state) {
        index = state.index;
        previous = state.previous;
        havePrevious = state.havePrevious;
    }

  private:
    std::span<const Vector3> points;
    size_t index = 0;
    Vector2 previous;
    bool havePrevious = false;
};

} // namespace Korvane::Engine::detail
