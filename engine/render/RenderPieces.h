// RenderPieces (internal to the render system): what the cameras draw, cut into pieces the
// damage tracker compares from frame to frame.
//
// An owner (a renderer or a draw source, per camera) keeps its triangles in target pixels and a
// list of pieces: runs of its triangles with a sort key, a pixel box and a hash of everything
// that reaches the pixels. PieceBuilder turns sprites, lines and draw items into pieces; a line
// is rebuilt only when something it depends on changed, and is cut into pieces of a few dozen
// triangles (or, drawn from its outline, a few points) so a growing stroke changes only its last
// pieces. A line of one colour without a texture keeps its outline instead of triangles and is
// drawn whole by coverage wherever one of its pieces is dirty; an axis-aligned sprite quad is
// drawn a row at a time.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawSource.h"
#include "engine/render/LineOutline.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/SpriteRenderer.h"

namespace Korvane::Engine {
class CachedLayer;
}

namespace Korvane::Engine::detail {

struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void Word(uint32_t w) {
        h ^= w;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    void U64(uint64_t v) {
        Word(uint32_t(v));
        Word(uint32_t(v >> 32));
    }
    void Float(float f) {
        uint32_t w;
        std::memcpy(&w, &f, 4);
        Word(w);
    }
    void Vertex(const RasterVertex& v) {
        Float(v.x);
        Float(v.y);
        Word(uint32_t(v.color.r) | uint32_t(v.color.g) << 8 | uint32_t(v.color.b) << 16 |
             uint32_t(v.color.a) << 24);
        Float(v.u);
        Float(v.v);
    }
    void Rect(const RectInt& r) {
        Word(uint32_t(r.x));
        Word(uint32_t(r.y));
        Word(uint32_t(r.width));
        Word(uint32_t(r.height));
    }
};

Color32 ToColor32Clamped(const Color& c);

struct SortKey {
    int layer = 0;
    int32_t order = 0;
    uint64_t serial = 0;
    uint64_t sub = 0;
    bool operator<(const SortKey& o) const {
        if (layer != o.layer) return layer < o.layer;
        if (order != o.order) return order < o.order;
        if (serial != o.serial) return serial < o.serial;
        return sub < o.sub;
    }
    bool operator==(const SortKey&) const = default;
};

struct Piece {
    uint64_t sub = 0;
    SortKey key;
    RectInt box;
    uint64_t hash = 0;
    int firstIndex = 0, indexCount = 0;
    const Texture* texture = nullptr; // valid for the current frame only
    int mipLevel = 0;                 // level of a mipmapped Texture2D to draw from
    bool clipped = false;
    RectInt clip;
    bool outline = false;   // drawn by the owner's outline (all its outline pieces at once), not triangles
    bool imageRect = false; // an axis-aligned textured quad (ImageRectCorner): drawn a row at a time
    const CachedLayer* layer = nullptr;  // the cached layer it goes into; valid for the current frame only
    const Bitmap* layerPixels = nullptr; // a layer's picture, copied to `box` (RenderLayers)
    // Last frame's piece of this sub drawn the same up to some triangle: only `added`, the box of
    // last frame's and this frame's triangles from there on, looks different (a growing stroke's
    // last piece).
    bool extended = false;
    RectInt added;
};

// The owner vertex at corner k (0..3, in order around) of an imageRect piece: its six indices are
// a b c a c d.
inline int ImageRectCorner(const std::vector<int>& indices, const Piece& p, int k) {
    static constexpr int at[4] = {0, 1, 2, 5};
    return indices[size_t(p.firstIndex + at[k])];
}

// World -> target pixels (top-left origin) of one camera: px = ax * x + bx, py = ay * y + by.
struct Mapping {
    float ax = 1, bx = 0, ay = -1, by = 0;
    float ppu = 100;
    bool operator==(const Mapping&) const = default;
    void Map(float x, float y, RasterVertex& v) const {
        v.x = ax * x + bx;
        v.y = ay * y + by;
    }
};

// What a line's triangles depend on; equal inputs give equal pieces.
struct LineInputs {
    uint64_t positionsVersion = 0;
    bool worldSpace = true;
    Vector3 position, scale;
    Quaternion rotation;
    LineStyle style;
    Gradient gradient;
    const Material* material = nullptr;
    Color materialColor;
    uint64_t textureId = 0, textureVersion = 0;
    int textureFilter = 0;
    int layer = 0;
    int32_t order = 0;
    Mapping mapping;
    RectInt viewport;
    // Everything but the gradient, which is compared in place (copying it every frame would allocate).
    bool SameExceptGradient(const LineInputs& o) const;
};

// Everything one renderer or draw source drew for one camera, kept between frames.
// What a sprite's triangles depend on.
struct SpriteInputs {
    const Sprite* sprite = nullptr;
    uint64_t textureId = 0, textureVersion = 0;
    int textureFilter = 0;
    Rect rect;
    Vector3 corners[4];
    Color32 color;
    int layer = 0;
    int32_t order = 0;
    Mapping mapping;
    RectInt viewport;
    bool operator==(const SpriteInputs& o) const;
};

enum class OwnerKind : uint8_t { Unknown, Sprite, Line, Other };

struct OwnerCache {
    uint64_t seenFrame = 0;
    OwnerKind kind = OwnerKind::Unknown; // renderers: which kind, found once
    std::vector<RasterVertex> vertices;
    std::vector<int> indices;
    std::vector<Piece> pieces;
    // A line drawn by coverage: its closed outline in target pixels, box and premultiplied colour.
    std::vector<PointFx> outline;
    RectInt outlineBox;
    uint32_t outlineColor = 0;
    std::shared_ptr<const Texture> keepTexture; // renderers: the texture stays alive while cached
    bool lineValid = false;
    LineInputs line;
    // A textured line: the serial of the mesh its vertices were made from (0: none), and its index
    // count after each of the mesh's triangles.
    uint64_t lineMeshSerial = 0;
    std::vector<int> lineTriangleEnds;
    // The largest vertex index among its first i + 1 indices: a growing stroke's kept pieces are
    // known to draw only kept vertices without reading them all again.
    std::vector<int> linePeaks;
    bool spriteValid = false;
    SpriteInputs sprite;
};

struct CameraState {
    Mapping mapping;
    RectInt viewport; // target pixels, top-left origin
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    uint32_t background = 0; // premultiplied
    uint32_t mask = 0;
    int orderIndex = 0;
    bool operator==(const CameraState&) const = default;
};

Mapping MappingOf(const Camera& cam, int targetHeight);

class PieceBuilder {
  public:
    // Rebuilds a sprite's pieces unless nothing it depends on changed; returns false when unchanged.
    bool SpritePieces(const SpriteRenderer& sr, OwnerCache& o, const CameraState& cs,
                      std::vector<Piece>& out);
    // Rebuilds a line's pieces unless nothing it depends on changed; returns false when unchanged.
    bool LinePieces(const LineRenderer& lr, OwnerCache& o, const CameraState& cs, std::vector<Piece>& out);
    // Items of one draw source, collected into an owner cache. `mapping` (when set) places
    // world points for world-space sources.
    void SourcePieces(DrawSource& src, OwnerCache& o, Camera* cam, int tw, int th, const RectInt& limit,
                      const Mapping* mapping, std::vector<Piece>& out);

    // The render pass the sources are collected in (DrawContext::Pass).
    void SetPass(uint64_t pass) { context.SetPass(pass); }

  private:
    // `ends` (when given) gets the owner's index count after each of `tris`' triangles.
    int AppendTriangles(OwnerCache& o, std::span<const int> tris, int vertexBase, const Texture* texture,
                        std::vector<int>* ends = nullptr);
    static bool HasMipLevels(const Texture* texture);
    static bool IsImageRect(const OwnerCache& o, int first);
    int ChooseMipLevel(const OwnerCache& o, std::span<const int> tris, int vertexBase,
                       const Texture* texture) const;
    // What of an owner's triangles is known to be as it was last frame: its leading vertices and
    // indices (a growing stroke's), and where last frame's triangles past them lay.
    struct KeptPrefix;
    // `before`: the owner's pieces of last frame, drawn with the same texture, order and limit from
    // lastVertices / lastIndices, or from the vertices and indices `kept` says are unchanged; a
    // piece whose triangles are unchanged keeps its box and hash; one whose leading triangles are
    // is marked extended, with the box of last frame's and this frame's triangles after them.
    void MakePieces(OwnerCache& o, int first, int end, const Piece& proto, const RectInt& limit,
                    std::vector<Piece>& out, bool split, const std::vector<Piece>* before = nullptr,
                    const KeptPrefix* kept = nullptr);
    void OutlinePieces(const LineRenderer& lr, OwnerCache& o, const CameraState& cs, Color color,
                       const Piece& proto, std::vector<Piece>& out);

    DrawContext context{nullptr, 0, 0};
    LineInputs scratchLine;
    LineOutline scratchOutline;
    std::vector<Vector3> scratchPoints;
    std::vector<RasterVertex> lastVertices;
    std::vector<int> lastIndices;
};

} // namespace Korvane::Engine::detail
