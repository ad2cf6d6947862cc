#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine {

void LineRenderer::SetPositionCount(int count) {
    size_t n = count > 0 ? size_t(count) : 0;
    if (n == positions.size()) return;
    positions.resize(n);
    ++version;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
                        std::to_string(positionCount()) + " positions)");
        return;
    }
    if (positions[size_t(index)] == position) return;
    positions[size_t(index)] = position;
    ++version;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[size_t(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { SetPositions(std::span<const Vector3>(points)); }

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    if (points.size() == positions.size() && std::equal(points.begin(), points.end(), positions.begin())) return;
    positions.assign(points.begin(), points.end());
    ++version;
}

void LineRenderer::AddPosition(const Vector3& position) {
    positions.push_back(position);
    ++version;
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    colorGradient.SetKeys({{start, 0}, {end, 1}}, {{start.a, 0}, {end.a, 1}});
}

LineStyle LineRenderer::StyleFor(float pixelsPerUnit) const {
    LineStyle s;
    s.startWidth = startWidth * widthMultiplier;
    s.endWidth = endWidth * widthMultiplier;
    s.numCapVertices = numCapVertices;
    s.numCornerVertices = numCornerVertices;
    s.textureMode = textureMode;
    s.pixelsPerUnit = pixelsPerUnit;
    return s;
}

void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
    out.clear();
    if (useWorldSpace || !transform()) {
        out.assign(positions.begin(), positions.end());
        return;
    }
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(transform()->TransformPoint(p));
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform() ? transform()->position() : Vector3{}, {});
    float half = std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 0.5f;
    bool world = useWorldSpace || !transform();
    if (world && boundsVersion == version && boundsHalfWidth == half) return cachedBounds;
    auto extend = [](Vector3& mn, Vector3& mx, const Vector3& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    };
    constexpr float big = 3.0e38f;
    Vector3 mn{big, big, big}, mx{-big, -big, -big};
    for (auto& p : positions) extend(mn, mx, world ? p : transform()->TransformPoint(p));
    Bounds b = mn.x > mx.x ? Bounds(transform() ? transform()->position() : Vector3{}, {})
                           : Bounds::FromMinMax(mn - Vector3(half, half, 0), mx + Vector3(half, half, 0));
    if (world) {
        boundsVersion = version;
        boundsHalfWidth = half;
        cachedBounds = b;
    }
    return b;
}

} // namespace Korvane::Engine
