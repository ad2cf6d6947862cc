// Rasterizer: the engine's own pixel pipeline. Everything the cameras draw is filled here into
// Bitmap buffers; the graphics device only shows the finished frame.
//
// - Bitmap: premultiplied ARGB8888 pixels (0xAARRGGBB in a uint32_t), row 0 at the top.
// - Triangles: pixel-centre sampling with a top-left rule, so triangles sharing an edge cover
//   every pixel along it exactly once; zero-area triangles and ones between pixel centres are
//   skipped before any set-up. Vertex colours are straight alpha and interpolate across the
//   triangle (the line feathers that anti-alias edges are such alpha ramps); a texture is
//   sampled nearest or bilinear (premultiplied, edges clamped) and multiplied by the colour.
//   The result is composited source-over in premultiplied alpha. Two triangles a b c, a c d
//   making a level band (a shape cut into strips, a round picture) are drawn as one, a span a
//   row, with the same pixels.
// - Every pixel's value is computed from the triangle alone, never from where a span starts, so
//   drawing clipped to any rectangle gives the same pixels as drawing whole (damage tracking
//   relies on it).
// - Polygons: filled by exact area coverage (anti-aliased edges without feathers) with the
//   non-zero rule, so a shape that overlaps itself is blended once per pixel. Coverage is
//   integer arithmetic from the polygon alone: clipped drawing equals whole drawing here too.
// - ScaledCopy: one bilinear copy of a bitmap region onto another (the picture cache on screen).
// - RowCoverage: where each row of a picture holds anything, so blended rows pass its clear
//   parts by.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace Korvane::Engine {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    void Resize(int w, int h);
    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }
    const uint32_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    // Straight-alpha RGBA copy (row 0 at the top); `opaque` forces alpha to 255.
    Image ToImage(bool opaque) const;
    // Premultiplied copy of a straight-alpha image.
    void FromImage(const Image& image);
};

struct RasterVertex {
    float x = 0, y = 0; // target pixels, top-left origin
    Color32 color;      // straight alpha
    float u = 0, v = 0; // 0..1 across the texture
};

// A polygon vertex in 1/256ths of a target pixel (top-left origin).
struct PointFx {
    int32_t x = 0, y = 0;
    bool operator==(const PointFx&) const = default;
};

// Where each row of a bitmap holds anything: texels [from, to), less the widest run of clear
// texels inside them, [holeFrom, holeTo) (empty when shorter than holeMin). Drawn source-over,
// clear texels leave the pixels as they are, so a picture's clear parts (a ring's inside, a
// sticker's corners) need not be read at all.
struct RowCoverage {
    static constexpr int holeMin = 16;
    struct Row {
        int from = 0, to = 0, holeFrom = 0, holeTo = 0;
    };
    std::vector<Row> rows;
    static RowCoverage Of(const Bitmap& bitmap);
};

struct TextureView {
    const Bitmap* bitmap = nullptr;
    bool bilinear = true;
    const RowCoverage* coverage = nullptr; // of bitmap, when known
};

namespace Raster {

uint32_t Premultiply(Color32 c);
Color32 Unpremultiply(uint32_t argb);
// Source-over of premultiplied pixels.
uint32_t Over(uint32_t src, uint32_t dst);

// Sets every pixel of `rect` (clipped to the bitmap) to `argb`.
void Fill(Bitmap& bitmap, const RectInt& rect, uint32_t argb);

// Triangles given by `indexCount` indices into `vertices`, clipped to `clip`. Without a texture
// (or with an empty one) the vertex colours are drawn.
void DrawTriangles(Bitmap& bitmap, const RectInt& clip, const RasterVertex* vertices, const int* indices,
                   int indexCount, const TextureView* texture);

// Coordinates in target pixels to PointFx, kept within a range the coverage maths handles.
PointFx ToFixed(float x, float y);

// Pixel box that holds every pixel a polygon with these points can touch.
RectInt PolygonBox(const PointFx* points, int count);

// The closed polygon `points` (the last joins the first), non-zero rule, in premultiplied `argb`
// scaled by each pixel's coverage; within `clip`. `box` is PolygonBox of the points. Points, clip
// and box are in target pixels; the bitmap holds the target from (originX, originY) on.
void FillPolygon(Bitmap& bitmap, const RectInt& clip, const PointFx* points, int count, const RectInt& box,
                 uint32_t argb, int originX = 0, int originY = 0);

// How DrawImage samples and writes: bilinear or nearest, times a straight-alpha tint, composited
// over what is there or replacing it.
struct ImageDraw {
    Color32 tint{255, 255, 255, 255};
    bool bilinear = true;
    bool blend = false;
    const RowCoverage* coverage = nullptr; // of the source, when known: blended rows skip the rest
};

// Destination pixel centre (x + 0.5, y + 0.5) samples `source` at
// (originX + (x + 0.5) * stepX, originY + (y + 0.5) * stepY) texels (nearest: the texel holding
// it; bilinear: texel centres around it, edges clamped), within `clip`.
void DrawImage(Bitmap& dest, const RectInt& clip, const Bitmap& source, double originX, double originY,
               double stepX, double stepY, const ImageDraw& how);

// An axis-aligned textured rectangle given by two opposite corners (colour: a's), covering the
// pixels its two triangles would and sampling where they would, a row at a time. Corners and clip
// are in target pixels; the bitmap holds the target from (originX, originY) on.
void DrawImageRect(Bitmap& bitmap, const RectInt& clip, const RasterVertex& a, const RasterVertex& c,
                   const TextureView& texture, int originX = 0, int originY = 0);

// Destination pixel centre (x + 0.5, y + 0.5) samples `source` at
// (originX + (x + 0.5) * stepX, originY + (y + 0.5) * stepY), bilinear, edges clamped; within
// `clip`. `blend` composites over what is there, else the pixels are replaced.
void ScaledCopy(Bitmap& dest, const RectInt& clip, const Bitmap& source, double originX, double originY,
                double stepX, double stepY, bool blend);

// Half-size level of `source` restricted to `rect` (in source pixels): each destination pixel is
// the average of its 2x2 source pixels (edges repeat). `dest` must be the half size, rounded up.
void DownsampleRect(const Bitmap& source, Bitmap& dest, const RectInt& rect);

// A level `factor` times smaller (1 < factor <= 6; dest about source / factor in size): each
// destination pixel is the area-weighted average of the source pixels under it. Only the
// destination pixels reading `rect` (source pixels) are made.
void AreaDownsample(const Bitmap& source, Bitmap& dest, const RectInt& rect, double factor);

} // namespace Raster

} // namespace Korvane::Engine
