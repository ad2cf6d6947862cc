// GraphicDraw: what a graphic needs to turn itself into draw items: shapes in its own local space
// (the RectTransform's, y up) that go through its Transform and the canvas's camera into target
// pixels, with its colour, tint, group opacity and clip applied. The canvas sets it up per graphic
// and once more per enabled Shadow on the graphic's object (an offset copy in the shadow's colour,
// drawn first).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawSource.h"

namespace Korvane::Engine::UI {

class Graphic;
struct CanvasItem;

class GraphicDraw {
public:
    GraphicDraw(DrawContext& context, float pixelsPerUnit, int sortingLayerID, int sortingOrder);

    // Target pixels per canvas unit (before the graphic's own scale); text renders at this size.
    float pixelsPerUnit() const { return pixelScale; }

    // Canvas side: the graphic to draw next, and whether this pass is a shadow of it.
    void Begin(Graphic& graphic, const CanvasItem& item, const Rect& clipInTarget);
    void SetShadow(Vector2 distance, const Color& color, bool useGraphicAlpha);
    void ClearShadow();

    // The colour a vertex of the graphic gets: its colour x tint x group opacity, or the shadow's.
    Color Tinted(const Color& base) const;
    // Whether drawing with that colour would show anything.
    bool Visible(const Color& base) const { return Tinted(base).a > 0; }

    // Graphic side. Rectangles are local (y up); uv rectangles are texture coordinates with
    // x, y = the uv at the rectangle's top-left corner (target convention).
    void Quad(const Rect& local, const Rect& uv, const Color& color, const Texture* texture);
    // Triangles between local points, each with its uv; indices into `points`.
    void Mesh(std::span<const Vector2> points, std::span<const Vector2> uvs, std::span<const int> indices,
              const Color& color, const Texture* texture);
    // The local point nearest to `local` that lands on a whole target pixel.
    Vector2 SnapLocal(Vector2 local) const;

private:
    Vector2 ToTarget(Vector2 local) const;

    DrawContext& context;
    float pixelScale;
    DrawItemState state;
    // local -> target pixels, affine: origin + x * ax + y * ay
    Vector2 origin, ax, ay;
    Color groupTint{1, 1, 1, 1};
    Color graphicTint{1, 1, 1, 1};
    bool shadow = false;
    Vector2 shadowOffset;
    Color shadowColor;
    bool shadowUsesAlpha = true;
    uint64_t baseKey = 0;
    int part = 0;
    int pass = 0;
    std::vector<DrawVertex> vertices; // reused for every mesh
};

} // namespace Korvane::Engine::UI
