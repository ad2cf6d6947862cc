/*
 * Turns a graphic's local shapes into tinted triangles in target pixels and hands them to the draw
 * context. Begin captures the graphic's transform, colours and clip, SetShadow or ClearShadow
 * picks the pass, and the Quad and Mesh calls that follow use that state. ClearShadow has to
 * follow the last SetShadow: points are moved by the shadow offset whether or not the shadow flag
 * is set, and Begin does not reset it.
 */
#include "engine/ui/GraphicDraw.h"

#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine::UI {

namespace {
// Each step can be undone, so different inputs never give the same result.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}
} // namespace

GraphicDraw::GraphicDraw(DrawContext& ctx, float pixelsPerUnit, int sortingLayerID, int sortingOrder)
    : context(ctx), pixelScale(pixelsPerUnit) {
    state.sortingLayerID = sortingLayerID;
    state.sortingOrder = sortingOrder;
}

void GraphicDraw::Begin(Graphic& graphic, const CanvasItem& item, const Rect& clipInTarget) {
    Transform* t = graphic.transform();
    // The images of the origin and the two unit points give the whole affine map, so later points
    // need no Transform call.
    Vector2 o = context.WorldToTarget(t->TransformPoint({0, 0, 0}));
    origin = o;
    ax = context.WorldToTarget(t->TransformPoint({1, 0, 0})) - o;
    ay = context.WorldToTarget(t->TransformPoint({0, 1, 0})) - o;
    groupTint = {1, 1, 1, Mathf::Clamp01(item.groupAlpha)};
    graphicTint = graphic.tint();
    state.clipped = item.clipped;
    state.layer = item.layer;
    if (item.clipped) {
        // Rounded outwards so partly covered edge pixels stay inside: 10.4 to 20.2 becomes x 10,
        // width 11.
        int x0 = static_cast<int>(std::floor(clipInTarget.xMin())), y0 = static_cast<int>(std::floor(clipInTarget.yMin()));
        int x1 = static_cast<int>(std::ceil(clipInTarget.xMax())), y1 = static_cast<int>(std::ceil(clipInTarget.yMax()));
        state.clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    baseKey = graphic.SlotOf().Key();
    shadow = false;
    pass = 0;
    part = 0;
}

void GraphicDraw::SetShadow(Vector2 distance, const Color& color, bool useGraphicAlpha) {
    shadow = true;
    shadowOffset = distance;
    shadowColor = color;
    shadowUsesAlpha = useGraphicAlpha;
    ++pass;
    part = 0;
}

void GraphicDraw::ClearShadow() {
    shadow = false;
    shadowOffset = {};
    pass = 0x7f;
    part = 0;
}

Color GraphicDraw::Tinted(const Color& base) const {
    Color c = base * graphicTint;
    if (shadow) {
        // A shadow takes only alpha from the graphic: alpha 0.5 under a shadow alpha of 0.5 gives
        // 0.25, or 0.5 when the graphic's alpha is not used.
        float a = shadowColor.a * (shadowUsesAlpha ? c.a : 1.0f);
        c = {shadowColor.r, shadowColor.g, shadowColor.b, a};
    }
    c = c * groupTint;
    return {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)};
}

Vector2 GraphicDraw::ToTarget(Vector2 p) const {
    p += shadowOffset;
    return origin + ax * p.x + ay * p.y;
}

Vector2 GraphicDraw::SnapLocal(Vector2 local) const {
    Vector2 t = ToTarget(local);
    Vector2 d{std::round(t.x) - t.x, std::round(t.y) - t.y};
    // Back through the inverse of the local -> target matrix.
    float det = ax.x * ay.y - ay.x * ax.y;
    // A graphic flattened to a line or point has no inverse, so the point is returned as it came.
    if (std::fabs(det) < 1e-12f) return local;
    return {local.x + (d.x * ay.y - ay.x * d.y) / det, local.y + (ax.x * d.y - d.x * ax.y) / det};
}

void GraphicDraw::Quad(const Rect& r, const Rect& uv, const Color& color, const Texture* texture) {
    Vector2 pts[4] = {{r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMin()}};
    Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMin()}, {uv.xMax(), uv.yMax()}, {uv.xMin(), uv.yMax()}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    Mesh(pts, uvs, idx, color, texture);
}

void GraphicDraw::Mesh(std::span<const Vector2> points, std::span<const Vector2> uvs, std::span<const int> indices,
                       const Color& color, const Texture* texture) {
    Color c = Tinted(color);
    // Leaves before part is counted, so a skipped mesh does not use up a number.
    if (c.a <= 0 || points.empty() || points.size() != uvs.size()) return;
    vertices.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) vertices[i] = {ToTarget(points[i]), c, uvs[i]};
    state.texture = texture;
    // Pass and part sit in separate bytes above the base key, which holds while part stays below
    // 256. The final 1 bit keeps the key from being zero.
    state.key = Mix(baseKey ^ (uint64_t(pass) << 56) ^ (uint64_t(part) << 48)) | 1;
    ++part;
    context.AddTriangles(vertices, indices, state);
}

} // namespace Korvane::Engine::UI
