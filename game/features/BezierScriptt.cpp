#include "game/features/BezierScriptt.h"

#include <cmath>
#include <stack>

using Korvane::Engine::Vector3;

void BezierScriptt::SetControlPoints(const std::vector<Vector3>& newControlPoints) {
    // Handing back GetControlPoints() keeps the chain instead of clearing it.
    if (&newControlPoints != &controlPoints)
        controlPoints.assign(newControlPoints.begin(), newControlPoints.end());
    // Truncates toward zero: 0 to 3 control points make no curve.
    curveCount = (static_cast<int>(controlPoints.size()) - 1) / 3;
}

void BezierScriptt::Interpolate(const std::vector<Vector3>& segmentPoints, float scale) {
    controlPoints.clear();
    curveCount = 0;
    const std::size_t n = segmentPoints.size();
    if (n < 2) return;

    controlPoints.reserve(3 * n - 2);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3& p = segmentPoints[i];
        if (i == 0) {
            controlPoints.push_back(p);
            controlPoints.push_back(p + (segmentPoints[1] - p) * scale);
        } else if (i == n - 1) {
            controlPoints.push_back(p - (p - segmentPoints[i - 1]) * scale);
            controlPoints.push_back(p);
        } else {
            const Vector3& prev = segmentPoints[i - 1];
            const Vector3& next = segmentPoints[i + 1];
            // Both handles lie along prev -> next; zero when the neighbours coincide.
            Vector3 tangent = (next - prev).Normalized();
            controlPoints.push_back(p - tangent * scale * (p - prev).Magnitude());
            controlPoints.push_back(p);
            controlPoints.push_back(p + tangent * scale * (next - p).Magnitude());
        }
    }
    curveCount = (static_cast<int>(controlPoints.size()) - 1) / 3;
}

void BezierScriptt::SamplePoints(const std::vector<Vector3>& sourcePoints, float minSqrDistance,
                                 float maxSqrDistance, float scale) {
    const std::size_t n = sourcePoints.size();
    if (n < 2) return;

    std::stack<Vector3, std::vector<Vector3>> samples;
    samples.push(sourcePoints[0]);
    Vector3 candidate = sourcePoints[1];
    for (std::size_t i = 2; i < n; ++i) {
        const Vector3& s = sourcePoints[i];
        if ((candidate - s).SqrMagnitude() > minSqrDistance &&
            (samples.top() - s).SqrMagnitude() > maxSqrDistance) {
            samples.push(candidate);
        }
        candidate = s;
    }

    // Move the last kept sample so the last two gaps match. With only the first sample kept there
    // is no middle sample to move: the chain then runs from the candidate straight to the first one.
    if (samples.size() >= 2) {
        Vector3 p1 = samples.top();
        samples.pop();
        const Vector3& p0 = samples.top();
        float d2 = (candidate - p1).Magnitude();
        float d1 = (p1 - p0).Magnitude();
        Vector3 tangent = (p0 - candidate).Normalized();
        samples.push(p1 + tangent * ((d1 - d2) * 0.5f));
    }
    samples.push(candidate);

    // Most recently pushed first.
    std::vector<Vector3> kept;
    kept.reserve(samples.size());
    while (!samples.empty()) {
        kept.push_back(samples.top());
        samples.pop();
    }
    Interpolate(kept, scale);
}

Vector3 BezierScriptt::CalculateBezierPoint(int curveIndex, float t) const {
    if (curveIndex < 0 || curveIndex >= curveCount) return Vector3{};
    const std::size_t i = static_cast<std::size_t>(curveIndex) * 3;
    return CalculateBezierPoint(t, controlPoints[i], controlPoints[i + 1], controlPoints[i + 2],
                                controlPoints[i + 3]);
}

Vector3 BezierScriptt::CalculateBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                            const Vector3& p3) {
    float u = 1.0f - t;
    float tt = t * t;
    float uu = u * u;
    float c0 = u * uu;
    float c1 = uu * 3.0f * t;
    float c2 = tt * (u * 3.0f);
    float c3 = tt * t;

    Vector3 p = p0 * c0;
    p += p1 * c1;
    p += p2 * c2;
    p += p3 * c3;
    return p;
}

std::vector<Vector3> BezierScriptt::GetDrawingPoints0() const {
    std::vector<Vector3> drawingPoints;
    if (curveCount > 0) drawingPoints.reserve(static_cast<std::size_t>(curveCount) * SEGMENTS_PER_CURVE + 1);
    for (int curveIndex = 0; curveIndex < curveCount; ++curveIndex) {
        if (curveIndex == 0) drawingPoints.push_back(CalculateBezierPoint(0, 0.0f));
        for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(SEGMENTS_PER_CURVE);
            drawingPoints.push_back(CalculateBezierPoint(curveIndex, t));
        }
    }
    return drawingPoints;
}

std::vector<Vector3> BezierScriptt::GetDrawingPoints1() const {
    std::vector<Vector3> drawingPoints;
    const int count = static_cast<int>(controlPoints.size());
    for (int i = 0; i < count - 3; i += 3) {
        const Vector3& p0 = controlPoints[i];
        const Vector3& p1 = controlPoints[i + 1];
        const Vector3& p2 = controlPoints[i + 2];
        const Vector3& p3 = controlPoints[i + 3];
        if (i == 0) drawingPoints.push_back(CalculateBezierPoint(0.0f, p0, p1, p2, p3));
        for (int j = 1; j <= SEGMENTS_PER_CURVE; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(SEGMENTS_PER_CURVE);
            drawingPoints.push_back(CalculateBezierPoint(t, p0, p1, p2, p3));
        }
    }
    return drawingPoints;
}

std::vector<Vector3> BezierScriptt::GetDrawingPoints2() const {
    std::vector<Vector3> drawingPoints;
    for (int curveIndex = 0; curveIndex < curveCount; ++curveIndex) {
        std::vector<Vector3> bezierCurveDrawingPoints = FindDrawingPoints(curveIndex);
        // Every later curve starts where the previous one ended: keep that point once.
        auto first = bezierCurveDrawingPoints.begin();
        if (curveIndex != 0) ++first;
        drawingPoints.insert(drawingPoints.end(), first, bezierCurveDrawingPoints.end());
    }
    return drawingPoints;
}

std::vector<Vector3> BezierScriptt::FindDrawingPoints(int curveIndex) const {
    std::vector<Vector3> pointList;
    pointList.push_back(CalculateBezierPoint(curveIndex, 0.0f));
    pointList.push_back(CalculateBezierPoint(curveIndex, 1.0f));
    FindDrawingPoints(curveIndex, 0.0f, 1.0f, pointList, 1);
    return pointList;
}

int BezierScriptt::FindDrawingPoints(int curveIndex, float t0, float t1, std::vector<Vector3>& pointList,
                                     int insertionIndex) const {
    Vector3 left = CalculateBezierPoint(curveIndex, t0);
    Vector3 right = CalculateBezierPoint(curveIndex, t1);
    // Written as "not at least" so that a non-finite distance also stops: the unit vectors of NaN
    // points are zero, which would otherwise count as a bend and split down to every float.
    if (!((left - right).SqrMagnitude() >= MINIMUM_SQR_DISTANCE)) return 0;

    float tMid = (t0 + t1) * 0.5f;
    // No parameter left between t0 and t1: only reachable far from the origin, where positions are
    // coarser than the minimum distance; splitting again would recurse forever.
    if (!(tMid > t0 && tMid < t1)) return 0;
    Vector3 mid = CalculateBezierPoint(curveIndex, tMid);

    Vector3 leftDirection = (left - mid).Normalized();
    Vector3 rightDirection = (right - mid).Normalized();
    float dot = Vector3::Dot(leftDirection, rightDirection);

    // The first split of every curve is forced, however straight it is.
    if (dot > DIVISION_THRESHOLD || std::fabs(tMid - 0.5f) < 0.0001f) {
        int pointsAddedCount = 0;
        pointsAddedCount += FindDrawingPoints(curveIndex, t0, tMid, pointList, insertionIndex);
        pointList.insert(pointList.begin() + insertionIndex + pointsAddedCount, mid);
        pointsAddedCount++;
        pointsAddedCount +=
            FindDrawingPoints(curveIndex, tMid, t1, pointList, insertionIndex + pointsAddedCount);
        return pointsAddedCount;
    }
    return 0;
}
