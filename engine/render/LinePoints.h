// LinePoints (internal to the line builders): the points a line keeps, shared by
// LineTessellator and LineOutline so both see the same line.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/LineTessellator.h"

namespace Korvane::Engine::detail {

constexpr float duplicateDistance = 1e-5f;

constexpr int maxExtraVertices = 90;

inline bool Finite(float v) {
    return std::isfinite(v);
}

inline Vector2 Perp(Vector2 d) {
    return {-d.y, d.x};
} // left normal

inline Vector2 Rotate(Vector2 v, float c, float s) {
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A style's numbers made safe (non-finite or negative widths are 0, counts clamped), read the
// same way by both builders so outline and triangles describe one line.
struct LineMetrics {
    explicit LineMetrics(const LineStyle& style)
        : pixel((Finite(style.pixelsPerUnit) && style.pixelsPerUnit > 0) ? 1.0f / style.pixelsPerUnit : 0.0f),
          startWidth(Finite(style.startWidth) ? std::max(style.startWidth, 0.0f) : 0.0f),
          endWidth(Finite(style.endWidth) ? std::max(style.endWidth, 0.0f) : 0.0f),
          caps(std::clamp(style.numCapVertices, 0, maxExtraVertices)),
          corners(std::clamp(style.numCornerVertices, 0, maxExtraVertices)) {
        float limit = Finite(style.miterLimit) ? std::max(style.miterLimit, 1.0f) : 2.0f;
        minMiterOnePlusDot = 2.0f / (limit * limit);
    }

    float pixel = 0, startWidth = 0, endWidth = 0, minMiterOnePlusDot = 0.5f;
    int caps = 0, corners = 0;
};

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
