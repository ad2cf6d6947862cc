// Incremental stroke smoothing: the drawing points of BezierScriptt::Interpolate(points, scale) followed
// by GetDrawingPoints2(), kept up to date point by point at a constant cost per point.
// A curve's control points depend only on its end points and their neighbours, so a new point changes
// just the last curve and adds one; only those two are sampled again. The output after every
// AddPoint is bit-identical to a full pass over the same points.
#pragma once

#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace Korvane::Crellune::Logic {

class IncrementalBezier {
public:
    static constexpr float DefaultScale = 0.3f;

    explicit IncrementalBezier(float scale = DefaultScale) : scale(scale) {}

    void AddPoint(const Engine::Vector3& point);
    void Clear();

    // The points given so far, in order.
    const std::vector<Engine::Vector3>& SourcePoints() const { return sourcePoints; }
    // The smoothed drawing points of all source points (empty for fewer than two).
    const std::vector<Engine::Vector3>& Points() const { return drawingPoints; }

    // First index of Points() that may differ from what the caller saw when it last called
    // TakeFirstChanged (Points().size() when nothing changed); starts the next round of changes.
    // Entries before it are unchanged, so a renderer rewrites only the tail.
    std::size_t TakeFirstChanged();
    std::size_t FirstChanged() const {
        return firstChanged < drawingPoints.size() ? firstChanged : drawingPoints.size();
    }

private:
    // Samples curves from firstCurve to the last again; control points come from a fit over the
    // few source points they depend on.
    void ResampleFrom(std::size_t firstCurve);

    float scale;
    std::vector<Engine::Vector3> sourcePoints;
    std::vector<Engine::Vector3> drawingPoints;
    // curveEnds[k]: size of drawingPoints once curve k is appended.
    std::vector<std::size_t> curveEnds;
    std::size_t firstChanged = 0;
};

} // namespace Korvane::Crellune::Logic
