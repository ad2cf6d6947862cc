// Bezier smoothing of a drag: fits a chain of cubic curves through the collected points (one curve
// per pair of neighbours, handles along the neighbour-to-neighbour direction, scaled by the segment
// lengths) and samples the chain into drawing points, uniformly or adaptively by bending.
// Plain class with no engine runtime: single-precision arithmetic in a fixed order, so equal inputs
// give bit-equal outputs wherever it runs (the incremental smoother relies on this).
#pragma once

#include "engine/core/Math.h"

#include <vector>

class BezierScriptt {
public:
    using Vector3 = Korvane::Engine::Vector3;

    static constexpr int SEGMENTS_PER_CURVE = 10;
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01f;
    static constexpr float DIVISION_THRESHOLD = -0.99f;

    BezierScriptt() = default;

    // Replaces the chain: curve k uses entries 3k..3k+3.
    void SetControlPoints(const std::vector<Vector3>& newControlPoints);
    // The chain itself, read-only so the curve count always matches it.
    const std::vector<Vector3>& GetControlPoints() const { return controlPoints; }

    // Builds the chain through every given point; fewer than two points leave no curves.
    void Interpolate(const std::vector<Vector3>& segmentPoints, float scale);
    // Thins out a dense list, evens out the last two gaps, then fits the chain through the kept
    // samples from the last to the first.
    void SamplePoints(const std::vector<Vector3>& sourcePoints, float minSqrDistance, float maxSqrDistance,
                      float scale);

    // Point at t of one curve; the zero vector for a curve the chain does not have.
    Vector3 CalculateBezierPoint(int curveIndex, float t) const;

    // Uniform sampling, SEGMENTS_PER_CURVE points per curve plus the start: by curve index, and by
    // walking the control points. Both give the same list.
    std::vector<Vector3> GetDrawingPoints0() const;
    std::vector<Vector3> GetDrawingPoints1() const;
    // Adaptive sampling: as many points per curve as its bending needs, joining points once.
    std::vector<Vector3> GetDrawingPoints2() const;

private:
    static Vector3 CalculateBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                        const Vector3& p3);
    std::vector<Vector3> FindDrawingPoints(int curveIndex) const;
    int FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Vector3>& pointList,
                          int insertionIndex) const;

    std::vector<Vector3> controlPoints;
    int curveCount = 0;
};
