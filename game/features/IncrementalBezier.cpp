#include "game/features/IncrementalBezier.h"

#include "game/features/BezierScriptt.h"

#include <algorithm>

namespace Korvane::Crellune::Logic {

using Engine::Vector3;

void IncrementalBezier::AddPoint(const Vector3& point) {
    sourcePoints.push_back(point);
    const std::size_t n = sourcePoints.size();
    if (n < 2) return;
    // The previous last point gains a successor: its end handle turns from the one-sided form into
    // the two-sided one, which reshapes the previous last curve. Earlier curves keep their handles.
    ResampleFrom(n >= 3 ? n - 3 : 0);
}

void IncrementalBezier::Clear() {
    sourcePoints.clear();
    drawingPoints.clear();
    curveEnds.clear();
    firstChanged = 0;
}

std::size_t IncrementalBezier::TakeFirstChanged() {
    std::size_t result = FirstChanged();
    firstChanged = drawingPoints.size();
    return result;
}

void IncrementalBezier::ResampleFrom(std::size_t firstCurve) {
    const std::size_t n = sourcePoints.size();
    // Curve k's start handle depends on point k - 1 as well, so the fit starts one point earlier.
    // The fit's own first curve gets a one-sided start handle and is only kept when it is the
    // stroke's first curve.
    const std::size_t windowStart = firstCurve > 0 ? firstCurve - 1 : 0;
    std::vector<Vector3> window(sourcePoints.begin() + static_cast<std::ptrdiff_t>(windowStart),
                                sourcePoints.end());
    BezierScriptt fit;
    fit.Interpolate(window, scale);
    const std::vector<Vector3>& controls = fit.GetControlPoints();

    const std::size_t keep = firstCurve > 0 ? curveEnds[firstCurve - 1] : 0;
    drawingPoints.resize(keep);
    curveEnds.resize(firstCurve);
    firstChanged = std::min(firstChanged, keep);

    BezierScriptt curve;
    std::vector<Vector3> curveControls(4);
    for (std::size_t k = firstCurve; k + 1 < n; ++k) {
        const std::size_t local = 3 * (k - windowStart);
        std::copy_n(controls.begin() + static_cast<std::ptrdiff_t>(local), 4, curveControls.begin());
        curve.SetControlPoints(curveControls);
        std::vector<Vector3> curvePoints = curve.GetDrawingPoints2();
        // Joining points appear once: a later curve drops its start, as in the full pass.
        auto from = curvePoints.begin();
        if (k > 0) ++from;
        drawingPoints.insert(drawingPoints.end(), from, curvePoints.end());
        curveEnds.push_back(drawingPoints.size());
    }
}

} // namespace Korvane::Crellune::Logic
