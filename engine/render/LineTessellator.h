// LineTessellator: turns a polyline with widths, a colour gradient, end caps, corners and a
// texture mode into triangles, in world units (the renderer maps them to the screen). Plain
// geometry, no engine runtime, so it is tested on its own. Lines of one colour without a texture
// are drawn from LineOutline instead (the same shape, anti-aliased by coverage).
//
// Shape of the output:
// - Width interpolates startWidth -> endWidth and colour follows Gradient::Evaluate, both by the
//   fraction of the distance along the line.
// - Anti-aliasing: every edge carries a one-pixel feather (pixel = 1 / pixelsPerUnit world units)
//   whose outer vertices have alpha 0. Side edges are centred on the nominal edge (the opaque
//   core is half a pixel narrower, the feather reaches half a pixel beyond), so a line keeps its
//   apparent width; lines thinner than a pixel fade their alpha by width / pixel instead. Square
//   ends (numCapVertices 0) fade over one pixel beyond the end point.
// - Colours are straight alpha, as the rasteriser expects; feather vertices repeat the rgb of
//   their core so edges fade without darkening.
// - Corners: numCornerVertices 0 mitres, falling back to a bevel beyond miterLimit (a reversal
//   never spikes: no vertex lies further from the line than miterLimit times the half-width
//   plus half a pixel); N > 0 rounds the outer side of every corner with N extra vertices.
// - UVs: v runs 0..1 across the width. Stretch: u runs 0..1 along the whole line. Tile: u repeats
//   every tileLength world units (default: the start width, a square tile); the rasteriser clamps
//   uvs to the texture, so the strip is cut at every tile edge and every u stays within 0..1.
// - Points closer than 1e-5 to the previous kept point, and non-finite points, are skipped. No
//   points, or one position without caps, give nothing; one position with caps gives a round dot
//   of startWidth (a tap on a round-capped tool stays visible).
//
// Append() writes after whatever the buffers already hold (indices refer to the whole vertex
// buffer), so a renderer can batch several lines into reused buffers without allocating per frame.
//
// LineTessellation keeps one line's mesh between calls. When only the end of the points changed
// (a stroke growing, its smoothed tail rewritten) it continues from the last point before the
// first change instead of starting over, so a growing stroke costs the same per point at any
// length. That needs a look that does not depend on the line's total length: one width, one
// colour (every gradient key alike), and uvs that are either tiled or unused. Any other line, or
// a change of style or colours, is tessellated whole. Positions, colours and indices of a
// continued mesh equal a whole tessellation's bit for bit; with unused uvs its uvs are unspecified.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Gradient.h"

namespace Korvane::Engine {

enum class LineTextureMode { Stretch = 0, Tile = 1 };

struct LineVertex {
    Vector2 position; // world units
    Color color;      // straight alpha
    Vector2 uv;
};

struct LineStyle {
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    int numCapVertices = 0;    // per end; clamped to 0..90
    int numCornerVertices = 0; // per corner; clamped to 0..90
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float tileLength = 0;      // Tile mode: world units per repeat; 0 uses the start width
    float pixelsPerUnit = 100; // screen pixels per world unit where the line is drawn; <= 0: no feather
    float miterLimit = 2;      // longest mitre, in half-widths, before a corner is bevelled
    bool operator==(const LineStyle&) const = default;
};

struct LineMesh {
    std::vector<LineVertex> vertices;
    std::vector<int> indices; // triangles
    Rect bounds;              // of every vertex; empty for an empty mesh
    // Set by LineTessellation: `serial` names this mesh as it is (unique across meshes, new on every
    // change); the leading `keptVertices` and `keptIndices` are as they were in the mesh named
    // `previousSerial`, so a user of the mesh can redo only what follows them.
    uint64_t serial = 0, previousSerial = 0;
    size_t keptVertices = 0, keptIndices = 0;
};

class LineTessellator {
  public:
    static LineMesh Tessellate(std::span<const Vector3> points, const Gradient& colors,
                               const LineStyle& style);

    // Appends to the caller's buffers; returns the bounds of what was appended (empty rect when
    // nothing was).
    static Rect Append(std::span<const Vector3> points, const Gradient& colors, const LineStyle& style,
                       std::vector<LineVertex>& vertices, std::vector<int>& indices);
};

class LineTessellation {
  public:
    LineTessellation();
    ~LineTessellation();
    LineTessellation(const LineTessellation&);
    LineTessellation& operator=(const LineTessellation&);

    // `firstChanged`: the first index of `points` that may differ from the previous call (0 when
    // unknown, points.size() when nothing changed). `uvsUsed` false: the caller draws no texture.
    const LineMesh& Update(std::span<const Vector3> points, size_t firstChanged, const Gradient& colors,
                           const LineStyle& style, bool uvsUsed);
    const LineMesh& Mesh() const { return mesh; }
    void Clear();

    // How many points the last Update walked (for tests and benchmarks: a growing stroke walks a few).
    size_t LastWalkedPoints() const { return lastWalked; }

    struct Checkpoint;

  private:
    LineMesh mesh;
    std::vector<Checkpoint> checkpoints;
    bool valid = false;
    bool continuable = false;
    size_t pointCount = 0;
    LineStyle lastStyle;
    Gradient lastColors;
    bool lastUvsUsed = false;
    size_t lastWalked = 0;
};

} // namespace Korvane::Engine
