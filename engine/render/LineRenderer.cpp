/*
 * Stores a line's points and turns them into styles, world positions, bounds and cached meshes.
 * The position setters funnel into Changed(), which bumps the version and lowers each mesh cache's
 * first changed index. Tessellation() later passes that index to LineTessellation::Update, which
 * decides how much of the mesh to keep. The const methods write to mutable caches, so even reads
 * of one line from several threads need outside locking.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine {

// Both caches must hear of every edit, because Tessellation() brings only one up to date per call.
// The minimum keeps the earliest edit: changes at 7 and then 4 leave 4.
void LineRenderer::Changed(size_t index) {
    ++version;
    MarkChanged();
    for (MeshCache& cache : meshes)
        cache.firstChanged = std::min(cache.firstChanged, index);
}

void LineRenderer::SetPositionCount(int count) {
    size_t n = count > 0 ? size_t(count) : 0;
    if (n == positions.size()) return;
    // Growing from 3 to 5 and shrinking from 5 to 3 both give 3, the first index whose content
    // differs.
    const size_t first = std::min(n, positions.size());
    positions.resize(n);
    Changed(first);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " out of range (" +
                        std::to_string(positionCount()) + " positions)");
        return;
    }
    if (positions[size_t(index)] == position) return;
    positions[size_t(index)] = position;
    Changed(size_t(index));
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions[size_t(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    SetPositions(std::span<const Vector3>(points));
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    SetPositions(0, points);
}

// With A B C D stored, first 1 and tail B X, one point matches, so the list is cut to A B, X is
// added and index 2 is reported. A tail of just B still cuts the list to A B.
void LineRenderer::SetPositions(int first, std::span<const Vector3> tail) {
    const size_t start = std::min(first > 0 ? size_t(first) : 0, positions.size());
    // The first position that really differs, so an unchanged prefix of the tail costs nothing later.
    size_t same = 0;
    while (same < tail.size() && start + same < positions.size() && positions[start + same] == tail[same])
        ++same;
    if (same == tail.size() && start + same == positions.size()) return;
    positions.resize(start + same);
    positions.insert(positions.end(), tail.begin() + std::ptrdiff_t(same), tail.end());
    Changed(start + same);
}

void LineRenderer::AddPosition(const Vector3& position) {
    positions.push_back(position);
    Changed(positions.size() - 1);
}

const LineMesh& LineRenderer::Tessellation(const LineStyle& style, bool uvsUsed) const {
    MeshCache* cache = nullptr;
    for (MeshCache& c : meshes)
        if (c.pixelsPerUnit == style.pixelsPerUnit) cache = &c;
    if (!cache) {
        // A third scale evicts the slot used longest ago. Its mesh is cleared and firstChanged set
        // to 0, so nothing built for the old scale is continued.
        cache = meshes[0].lastUse <= meshes[1].lastUse ? &meshes[0] : &meshes[1];
        cache->tessellation.Clear();
        cache->pixelsPerUnit = style.pixelsPerUnit;
        cache->firstChanged = 0;
    }
    cache->lastUse = ++meshUses;
    std::span<const Vector3> points = positions;
    size_t firstChanged = cache->firstChanged;
    if (!useWorldSpace && transform()) {
        // Local positions move with the transform, which is not tracked here: all of them again.
        WorldPositions(scratchWorld);
        points = scratchWorld;
        firstChanged = 0;
    }
    // One past the last index means no pending edits; the next Changed() lowers it again.
    cache->firstChanged = positions.size();
    return cache->tessellation.Update(points, firstChanged, colorGradient, style, uvsUsed);
}

void LineRenderer::SetColors(const Color& start, const Color& end) {
    Gradient g;
    g.SetKeys({{start, 0}, {end, 1}}, {{start.a, 0}, {end.a, 1}});
    // Assigning the finished gradient once marks the line changed through the tracked field.
    colorGradient = g;
}

// Fields not set here, such as miterLimit, keep their LineStyle defaults.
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
    for (auto& p : positions)
        out.push_back(transform()->TransformPoint(p));
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform() ? transform()->position() : Vector3{}, {});
    // Widths 1 and 3 with multiplier 2 give 3, half of the widest width.
    float half = std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier) * 0.5f;
    bool world = useWorldSpace || !transform();
    // Only world-space bounds are reused, since a moving transform does not bump the version.
    if (world && boundsVersion == version && boundsHalfWidth == half) return cachedBounds;
    auto extend = [](Vector3& mn, Vector3& mx, const Vector3& p) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    };
    constexpr float big = 3.0e38f;
    Vector3 mn{big, big, big}, mx{-big, -big, -big};
    for (auto& p : positions)
        extend(mn, mx, world ? p : transform()->TransformPoint(p));
    // The minimum still exceeds the maximum when no point was finite, which gives an empty box at
    // the transform.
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
