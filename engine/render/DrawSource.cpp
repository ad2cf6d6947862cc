/*
 * Collects the triangles submitted for one render target and keeps the list of sources that
 * currently draw. AddQuad feeds AddTriangles, which appends to vertex and index arrays shared by
 * all items; each item stores only its ranges in them. Reset empties the arrays and drops any
 * world mapping, so a mapping has to be set after it, while the pass number survives.
 */
#include "engine/render/DrawSource.h"

#include "engine/core/SwapRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderInternal.h"

namespace Korvane::Engine {

namespace {
SwapRegistry<DrawSource>& Registry() {
    static SwapRegistry<DrawSource> registry;
    return registry;
}
} // namespace

DrawContext::DrawContext(Camera* camera, int width, int height) {
    Reset(camera, width, height);
}

void DrawContext::Reset(Camera* camera, int width, int height) {
    cam = camera;
    mapped = false;
    targetWidth = width;
    targetHeight = height;
    items.clear();
    vertices.clear();
    indices.clear();
}

void DrawContext::SetWorldMapping(float ax, float bx, float ay, float by) {
    mapped = true;
    map[0] = ax, map[1] = bx, map[2] = ay, map[3] = by;
}

// An explicit mapping wins over the camera and already yields top-left pixels, so it is not
// flipped. The other two paths give bottom-left pixels: without a camera and with height 600,
// world (10, 100) lands at (10, 500).
Vector2 DrawContext::WorldToTarget(const Vector3& world) const {
    if (mapped) return {map[0] * world.x + map[1], map[2] * world.y + map[3]};
    if (!cam) return FromBottomLeft({world.x, world.y});
    Vector3 s = cam->WorldToScreenPoint(world);
    return FromBottomLeft({s.x, s.y});
}

void DrawContext::AddTriangles(std::span<const DrawVertex> v, std::span<const int> idx,
                               const DrawItemState& state) {
    if (v.empty() || idx.size() < 3) return;
    Item item;
    item.state = state;
    // Both range starts are read before appending, while the array sizes still equal the position
    // of this item's first entry.
    item.firstVertex = static_cast<int>(vertices.size());
    item.vertexCount = static_cast<int>(v.size());
    item.firstIndex = static_cast<int>(indices.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    // A trailing partial triangle is dropped: 7 indices give 2 triangles, so 6 are kept.
    size_t triangles = idx.size() / 3;
    for (size_t i = 0; i < triangles * 3; ++i) {
        int k = idx[i];
        indices.push_back(
            k >= 0 && k < item.vertexCount ? k : 0); // bad indices collapse, never read out of range
    }
    item.indexCount = static_cast<int>(triangles * 3);
    items.push_back(item);
}

void DrawContext::AddQuad(const Rect& dest, const Rect& uv, const Color& color, const DrawItemState& state) {
    DrawVertex v[4] = {
        {{dest.xMin(), dest.yMin()}, color, {uv.xMin(), uv.yMin()}},
        {{dest.xMax(), dest.yMin()}, color, {uv.xMax(), uv.yMin()}},
        {{dest.xMax(), dest.yMax()}, color, {uv.xMax(), uv.yMax()}},
        {{dest.xMin(), dest.yMax()}, color, {uv.xMin(), uv.yMax()}},
    };
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, quad, state);
}

DrawSource::DrawSource() : serial(detail::NextDrawSerial()) {}

// The registry index is not copied; sharing it would let the copy act on the original's slot.
DrawSource::DrawSource(const DrawSource&) : serial(detail::NextDrawSerial()) {}

DrawSource::~DrawSource() {
    DisableDrawing();
}

void DrawSource::EnableDrawing() {
    Registry().Add(this, registryIndex);
}

void DrawSource::DisableDrawing() {
    Registry().Remove(registryIndex, [](DrawSource* other) -> int& { return other->registryIndex; });
}

const std::vector<DrawSource*>& DrawSource::ActiveSources() {
    return Registry().Items();
}

} // namespace Korvane::Engine
