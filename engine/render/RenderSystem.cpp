#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderInternal.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine {

namespace {

RenderSystem* currentSystem = nullptr;

// Triangles per line piece (one draw call each): small enough that a growing stroke redraws
// little, large enough that a full redraw does not drown in draw calls.
constexpr int trianglesPerPiece = 64;

// --- hashing of what reaches the pixels ---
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
    void Vertex(const SDL_Vertex& v) {
        Float(v.position.x);
        Float(v.position.y);
        Word(uint32_t(v.color.r) | uint32_t(v.color.g) << 8 | uint32_t(v.color.b) << 16 | uint32_t(v.color.a) << 24);
        Float(v.tex_coord.x);
        Float(v.tex_coord.y);
    }
    void Rect(const RectInt& r) {
        Word(uint32_t(r.x));
        Word(uint32_t(r.y));
        Word(uint32_t(r.width));
        Word(uint32_t(r.height));
    }
};

uint8_t To8(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return uint8_t(v * 255.0f + 0.5f);
}
SDL_Color ToSdl(const Color& c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

RectInt Intersect(const RectInt& a, const RectInt& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
RectInt Union(const RectInt& a, const RectInt& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.xMax(), b.xMax()), y1 = std::max(a.yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}
bool Overlaps(const RectInt& a, const RectInt& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
SDL_Rect ToSdl(const RectInt& r) { return {r.x, r.y, r.width, r.height}; }

// Pixel box around vertices: one pixel of margin beyond what a triangle can cover.
struct BoxBuilder {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    void Add(const SDL_FPoint& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    RectInt Box(const RectInt& limit) const {
        if (!(minX <= maxX) || !(minY <= maxY)) return {};
        float x0 = std::max(std::floor(minX) - 1.0f, float(limit.x)), y0 = std::max(std::floor(minY) - 1.0f, float(limit.y));
        float x1 = std::min(std::ceil(maxX) + 1.0f, float(limit.xMax())), y1 = std::min(std::ceil(maxY) + 1.0f, float(limit.yMax()));
        if (!(x1 > x0) || !(y1 > y0)) return {};
        return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    }
};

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
};

// World -> target pixels (top-left origin) of one camera: px = ax * x + bx, py = ay * y + by.
struct Mapping {
    float ax = 1, bx = 0, ay = -1, by = 0;
    float ppu = 100;
    bool operator==(const Mapping&) const = default;
    SDL_FPoint Map(float x, float y) const { return {ax * x + bx, ay * y + by}; }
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
    bool SameExceptGradient(const LineInputs& o) const {
        return positionsVersion == o.positionsVersion && worldSpace == o.worldSpace &&
               (worldSpace || (position == o.position && scale == o.scale && rotation == o.rotation)) &&
               style.startWidth == o.style.startWidth && style.endWidth == o.style.endWidth &&
               style.numCapVertices == o.style.numCapVertices && style.numCornerVertices == o.style.numCornerVertices &&
               style.textureMode == o.style.textureMode && style.pixelsPerUnit == o.style.pixelsPerUnit &&
               material == o.material && materialColor == o.materialColor && textureId == o.textureId &&
               textureVersion == o.textureVersion && textureFilter == o.textureFilter && layer == o.layer &&
               order == o.order && mapping == o.mapping && viewport == o.viewport;
    }
};

// Everything one renderer or draw source drew for one camera, kept between frames.
struct OwnerCache {
    uint64_t seenFrame = 0;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Piece> pieces;
    std::shared_ptr<const Texture> keepTexture; // renderers: the texture stays alive while cached
    bool lineValid = false;
    LineInputs line;
};

// ---------------------------------------------------------------- large textured triangles
// SDL 2.26's software renderer draws a textured triangle (SDL_triangle.c) from whole pixels and
// whole texels (both truncated), maps the triangle's largest texel column and row one texel in
// (they show only at the far edge), and interpolates with `texel * area` in 32-bit ints, where
// area is four times the doubled pixel area. Past 2^31 that wraps: the triangle samples the wrong
// texels, or memory beyond the texture. A 1024-texel-wide picture drawn as an axis-aligned quad
// goes wrong above about 524,800 px² (836 x 627 px). Such triangles are cut into smaller ones that
// carry SDL's own mapping of the whole: cut points are whole pixels, their texels are what the
// whole triangle maps them to, and each piece's far-edge squeeze is undone, so the pieces meet
// without a seam.

int64_t swTriangleLimit = INT32_MAX; // texel * 4 * doubled area allowed in one triangle

struct SwPoint {
    int64_t x = 0, y = 0;
};

int64_t Cross(const SwPoint& a, const SwPoint& b, const SwPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// SDL's (int) of a float coordinate, kept in a range where the products below cannot overflow.
int64_t SwTruncate(float v) {
    if (!(v > -1e8f)) return -100000000;
    if (v > 1e8f) return 100000000;
    return int64_t(int(v));
}

// What one triangle of ours is to SDL.
struct SwTriangle {
    SwPoint d[3];       // whole pixels
    double s[3][2]{};   // texels after SDL's far-edge squeeze
    double c[3][4]{};   // colour
    int64_t area2 = 0;  // doubled pixel area, signed
    int64_t maxTexel = 0;
    int64_t extent = 0; // largest side of the pixel bounding box

    SwTriangle(const SDL_Vertex* const v[3], int tw, int th) {
        int64_t t[3][2];
        for (int i = 0; i < 3; ++i) {
            d[i] = {SwTruncate(v[i]->position.x), SwTruncate(v[i]->position.y)};
            t[i][0] = int64_t(int(v[i]->tex_coord.x * float(tw)));
            t[i][1] = int64_t(int(v[i]->tex_coord.y * float(th)));
            const SDL_Color& col = v[i]->color;
            c[i][0] = col.r, c[i][1] = col.g, c[i][2] = col.b, c[i][3] = col.a;
        }
        for (int k = 0; k < 2; ++k) {
            int64_t mn = std::min({t[0][k], t[1][k], t[2][k]}), mx = std::max({t[0][k], t[1][k], t[2][k]});
            for (int i = 0; i < 3; ++i) {
                s[i][k] = double(t[i][k] - (mx > mn && t[i][k] == mx ? 1 : 0));
                maxTexel = std::max(maxTexel, std::abs(t[i][k]));
            }
        }
        area2 = Cross(d[0], d[1], d[2]);
        extent = std::max(std::max({d[0].x, d[1].x, d[2].x}) - std::min({d[0].x, d[1].x, d[2].x}),
                          std::max({d[0].y, d[1].y, d[2].y}) - std::min({d[0].y, d[1].y, d[2].y}));
    }
    bool Safe() const { return SwSafe(maxTexel, area2, extent); }
    static bool SwSafe(int64_t maxTexel, int64_t area2, int64_t extent) {
        // Extents past 8192 px would also wrap SDL's fixed-point edge functions.
        return extent <= 8192 && maxTexel * 4 * std::abs(area2) <= swTriangleLimit;
    }
    void Weights(const SwPoint& p, double w[3]) const {
        double a = double(area2);
        w[0] = double(Cross(d[1], d[2], p)) / a;
        w[1] = double(Cross(d[2], d[0], p)) / a;
        w[2] = 1.0 - w[0] - w[1];
    }
    bool Contains(const SwPoint& p) const {
        double w[3];
        Weights(p, w);
        return w[0] >= -1e-9 && w[1] >= -1e-9 && w[2] >= -1e-9;
    }
};

// A cut point: whole pixels, and the texel (unrounded) and colour the whole triangle gives it.
struct SwCutPoint {
    SwPoint p;
    double u = 0, v = 0;
    double c[4]{};
};

SwCutPoint SwEvaluate(const SwTriangle& t, const SwPoint& p) {
    double w[3];
    t.Weights(p, w);
    SwCutPoint out;
    out.p = p;
    for (int i = 0; i < 3; ++i) {
        out.u += w[i] * t.s[i][0];
        out.v += w[i] * t.s[i][1];
        for (int k = 0; k < 4; ++k) out.c[k] += w[i] * t.c[i][k];
    }
    return out;
}

// The uv SDL truncates back to exactly `texel`.
float TexelUv(int64_t texel, int size) {
    if (texel >= size) return 1.0f;
    if (texel <= 0) return 0.0f;
    return (float(texel) + 0.5f) / float(size);
}

uint8_t ColorByte(double v) { return uint8_t(std::clamp(std::lround(v), 0l, 255l)); }

// Cut triangles on their way into an owner's vertex and index lists.
struct SwPieces {
    int tw = 1, th = 1;
    bool clockwise = true;   // winding of the triangles being cut
    RectInt limit;           // pieces wholly outside are left out
    struct Triangle {
        SwCutPoint v[3];
        int64_t texel[3][2];
    };
    std::vector<Triangle> out;

    // False when the piece is still too big for SDL.
    bool Add(const SwCutPoint& a, const SwCutPoint& b, const SwCutPoint& c) {
        int64_t area2 = Cross(a.p, b.p, c.p);
        if (area2 == 0) return true; // SDL draws nothing for it either
        int64_t x0 = std::min({a.p.x, b.p.x, c.p.x}), x1 = std::max({a.p.x, b.p.x, c.p.x});
        int64_t y0 = std::min({a.p.y, b.p.y, c.p.y}), y1 = std::max({a.p.y, b.p.y, c.p.y});
        if (x1 < limit.x || x0 > limit.xMax() || y1 < limit.y || y0 > limit.yMax()) return true;
        Triangle t{{a, b, c}, {}};
        if ((area2 > 0) != clockwise) std::swap(t.v[1], t.v[2]);
        int64_t maxTexel = 0;
        for (int k = 0; k < 2; ++k) {
            int size = k == 0 ? tw : th;
            for (int i = 0; i < 3; ++i)
                t.texel[i][k] = std::clamp<int64_t>(std::llround(k == 0 ? t.v[i].u : t.v[i].v), 0, size - 1);
            // SDL pulls the largest texel one in; hand it one more so it lands where it should.
            int64_t mn = std::min({t.texel[0][k], t.texel[1][k], t.texel[2][k]});
            int64_t mx = std::max({t.texel[0][k], t.texel[1][k], t.texel[2][k]});
            if (mx > mn)
                for (auto& texel : t.texel)
                    if (texel[k] == mx) ++texel[k];
            maxTexel = std::max(maxTexel, mx + 1);
        }
        if (!SwTriangle::SwSafe(maxTexel, area2, std::max(x1 - x0, y1 - y0))) return false;
        out.push_back(t);
        return true;
    }
};

// Half-up rounding of num / den (den > 0), exact for any sign.
int64_t RoundDiv(int64_t num, int64_t den) {
    int64_t q = 2 * num + den, d = 2 * den;
    return q >= 0 ? q / d : -((-q + d - 1) / d);
}

// Two triangles sharing a diagonal that SDL sees as an axis-aligned rectangle (sprites, UI
// images): cut into a grid of whole-pixel columns and rows, each moved by up to a few pixels to
// where the texel it maps to is nearest to whole, so the pieces' whole texels barely leave the
// rectangle's own mapping. False when they are no such rectangle.
bool SwCutRectangle(const SwTriangle& a, const SwTriangle& b, SwPieces& pieces) {
    if (a.area2 == 0 || b.area2 == 0) return false;
    int64_t xL = std::min(a.d[0].x, b.d[0].x), xR = xL, yT = std::min(a.d[0].y, b.d[0].y), yB = yT;
    for (const SwTriangle* t : {&a, &b})
        for (const SwPoint& p : t->d) {
            xL = std::min(xL, p.x), xR = std::max(xR, p.x);
            yT = std::min(yT, p.y), yB = std::max(yB, p.y);
        }
    auto corner = [&](const SwPoint& p) { return (p.x == xL || p.x == xR) && (p.y == yT || p.y == yB); };
    // Both triangles have three corners of the rectangle and share a diagonal.
    std::vector<SwPoint> shared;
    for (const SwPoint& p : a.d) {
        if (!corner(p)) return false;
        for (const SwPoint& q : b.d)
            if (p.x == q.x && p.y == q.y) shared.push_back(p);
    }
    for (const SwPoint& q : b.d)
        if (!corner(q)) return false;
    if (shared.size() != 2 || shared[0].x == shared[1].x || shared[0].y == shared[1].y) return false;
    bool tlbr = (shared[0].x == xL) == (shared[0].y == yT); // the diagonal from top left to bottom right

    auto eval = [&](SwPoint p) { return SwEvaluate(a.Contains(p) ? a : b, p); };
    double cellArea = double(swTriangleLimit) / 2 / (4.0 * double(std::max(a.maxTexel, b.maxTexel) + 1));
    for (int attempt = 0; attempt < 8; ++attempt, cellArea /= 4) {
        int64_t side = std::max<int64_t>(4, int64_t(std::sqrt(cellArea)) * 7 / 8);
        auto cuts = [&](int64_t lo, int64_t hi, bool alongX) {
            std::vector<int64_t> c{lo};
            int64_t n = (hi - lo + side - 1) / side, radius = std::min<int64_t>(64, side / 4);
            for (int64_t k = 1; k < n; ++k) {
                int64_t ideal = lo + (k * (hi - lo) + n / 2) / n;
                int64_t from = std::max(ideal - radius, c.back() + 1), to = std::min(ideal + radius, hi - 1);
                if (from > to) continue;
                int64_t best = std::clamp(ideal, from, to);
                double bestCost = 2;
                for (int64_t q = from; q <= to; ++q) {
                    SwCutPoint e = eval(alongX ? SwPoint{q, yT} : SwPoint{xL, q});
                    double cost = std::fabs(e.u - std::round(e.u)) + std::fabs(e.v - std::round(e.v));
                    if (cost < bestCost - 1e-9 || (cost <= bestCost + 1e-9 && std::abs(q - ideal) < std::abs(best - ideal))) {
                        best = q;
                        bestCost = cost;
                    }
                }
                c.push_back(best);
            }
            c.push_back(hi);
            return c;
        };
        std::vector<int64_t> xs = cuts(xL, xR, true), ys = cuts(yT, yB, false);
        std::vector<SwCutPoint> grid;
        grid.reserve(xs.size() * ys.size());
        for (int64_t y : ys)
            for (int64_t x : xs) grid.push_back(eval({x, y}));
        auto at = [&](size_t i, size_t j) -> const SwCutPoint& { return grid[j * xs.size() + i]; };
        pieces.out.clear();
        bool ok = true;
        for (size_t j = 0; j + 1 < ys.size() && ok; ++j)
            for (size_t i = 0; i + 1 < xs.size() && ok; ++i) {
                const SwCutPoint &p00 = at(i, j), &p10 = at(i + 1, j), &p11 = at(i + 1, j + 1), &p01 = at(i, j + 1);
                ok = tlbr ? pieces.Add(p00, p10, p11) && pieces.Add(p00, p11, p01)
                          : pieces.Add(p10, p11, p01) && pieces.Add(p10, p01, p00);
            }
        if (ok) return true;
    }
    pieces.out.clear();
    return false;
}

// Any other triangles: each cut n x n along the same whole-pixel lattice of its sides, so
// triangles sharing a side share its cut points. False when no cut is fine enough.
bool SwCutTriangles(const std::vector<SwTriangle>& tris, SwPieces& pieces) {
    double budget = double(swTriangleLimit) / 2;
    int64_t n = 2;
    for (const SwTriangle& t : tris) {
        if (t.Safe()) continue;
        double need = std::sqrt(4.0 * double(std::abs(t.area2)) * double(t.maxTexel + 1) / budget);
        n = std::max({n, int64_t(std::ceil(need)), (t.extent + 4095) / 4096});
    }
    std::vector<SwCutPoint> grid;
    for (; n <= 256; n *= 2) {
        pieces.out.clear();
        bool ok = true;
        for (const SwTriangle& t : tris) {
            if (t.area2 == 0) continue;
            auto index = [&](int64_t i, int64_t j) { return size_t(i * (n + 1) + j); };
            grid.assign(size_t((n + 1) * (n + 1)), {});
            for (int64_t i = 0; i <= n; ++i)
                for (int64_t j = 0; i + j <= n; ++j) {
                    SwPoint p{RoundDiv(n * t.d[0].x + i * (t.d[1].x - t.d[0].x) + j * (t.d[2].x - t.d[0].x), n),
                              RoundDiv(n * t.d[0].y + i * (t.d[1].y - t.d[0].y) + j * (t.d[2].y - t.d[0].y), n)};
                    grid[index(i, j)] = SwEvaluate(t, p);
                }
            for (int64_t i = 0; i < n && ok; ++i)
                for (int64_t j = 0; i + j < n && ok; ++j) {
                    ok = pieces.Add(grid[index(i, j)], grid[index(i + 1, j)], grid[index(i, j + 1)]);
                    if (ok && i + j + 1 < n)
                        ok = pieces.Add(grid[index(i + 1, j)], grid[index(i + 1, j + 1)], grid[index(i, j + 1)]);
                }
            if (!ok) break;
        }
        if (ok) return true;
    }
    pieces.out.clear();
    return false;
}

void SwEmit(OwnerCache& o, const SwPieces& pieces, bool& first) {
    for (const SwPieces::Triangle& t : pieces.out) {
        int base = int(o.vertices.size());
        for (int i = 0; i < 3; ++i) {
            const SwCutPoint& v = t.v[i];
            o.vertices.push_back({{float(v.p.x), float(v.p.y)},
                                  {ColorByte(v.c[0]), ColorByte(v.c[1]), ColorByte(v.c[2]), ColorByte(v.c[3])},
                                  {TexelUv(t.texel[i][0], pieces.tw), TexelUv(t.texel[i][1], pieces.th)}});
        }
        if (!first) o.indices.insert(o.indices.end(), {base, base, base});
        first = false;
        o.indices.insert(o.indices.end(), {base, base + 1, base + 2});
    }
}

struct CameraState {
    Mapping mapping;
    RectInt viewport; // target pixels, top-left origin
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    SDL_Color background{};
    uint32_t mask = 0;
    int orderIndex = 0;
    bool operator==(const CameraState& o) const {
        return mapping == o.mapping && viewport == o.viewport && clear == o.clear &&
               std::memcmp(&background, &o.background, sizeof background) == 0 && mask == o.mask &&
               orderIndex == o.orderIndex;
    }
};

struct CameraEntry {
    uint64_t seenFrame = 0;
    uint64_t targetId = 0; // 0 = screen
    CameraState state;
    bool hasState = false;
    std::unordered_map<uint64_t, OwnerCache> owners;
};

struct PieceRef {
    const OwnerCache* owner;
    const Piece* piece;
};

struct TextureEntry {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    FilterMode filter = FilterMode::Bilinear;
    bool target = false;
    struct Level {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        FilterMode filter = FilterMode(-1);
    };
    std::vector<Level> levels; // index k - 1 holds mip level k, uploaded on first use
    void Destroy() {
        if (texture) SDL_DestroyTexture(texture);
        for (Level& l : levels)
            if (l.texture) SDL_DestroyTexture(l.texture);
        texture = nullptr;
        levels.clear();
    }
};

struct TargetEntry {
    uint64_t seenFrame = 0;
    bool fresh = true;
};

} // namespace

struct RenderSystem::Impl {
    explicit Impl(GraphicsDevice* d) : device(d), renderer(d ? d->sdlRenderer() : nullptr) {
        software = d && d->IsSoftware();
        detail::AddTextureReleaseListener(&Impl::OnTextureReleased, this);
    }
    ~Impl() {
        detail::RemoveTextureReleaseListener(this);
        for (auto& [id, e] : textures) e.Destroy();
        if (frame) SDL_DestroyTexture(frame);
    }

    static void OnTextureReleased(uint64_t id, void* user) { static_cast<Impl*>(user)->released.push_back(id); }

    GraphicsDevice* device;
    SDL_Renderer* renderer;
    bool software = false;
    uint64_t frameNumber = 0;
    bool invalidateAll = true;

    // Screen frame (devices that do not keep their own).
    SDL_Texture* frame = nullptr;
    int frameW = 0, frameH = 0;
    bool hasFrame = false;

    std::unordered_map<uint64_t, TextureEntry> textures;
    std::vector<uint64_t> released;
    std::unordered_map<uint64_t, CameraEntry> cameras; // by camera serial
    std::unordered_map<uint64_t, TargetEntry> targets; // render textures by id
    std::unordered_map<uint64_t, OwnerCache> overlayOwners; // by draw source serial
    DrawContext context{nullptr, 0, 0};
    std::vector<Piece> scratchPieces;
    std::vector<DrawSource*> sources;
    std::vector<Renderer*> renderers;
    std::vector<Vector3> scratchPoints;
    std::vector<LineVertex> scratchLineVertices;
    std::vector<int> scratchLineIndices;
    std::vector<SwTriangle> scratchSw;
    SwPieces scratchPieceList;
    bool warnedUncuttable = false;

    // ---------------------------------------------------------------- textures
    void FreeReleased() {
        for (uint64_t id : released) {
            auto it = textures.find(id);
            if (it == textures.end()) continue;
            it->second.Destroy();
            textures.erase(it);
            targets.erase(id);
        }
        released.clear();
    }

    SDL_Texture* Upload(const Texture* texture, int mipLevel = 0) {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
        if (mipLevel > 0 && !texture->IsRenderTexture()) return UploadLevel(*static_cast<const Texture2D*>(texture), mipLevel);
        TextureEntry& e = textures[texture->id()];
        if (texture->IsRenderTexture()) {
            if (!e.texture) {
                e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                              texture->width(), texture->height());
                if (!e.texture) {
                    Debug::LogError(std::string("Cannot create a render texture: ") + SDL_GetError());
                    return nullptr;
                }
                e.target = true;
                e.width = texture->width();
                e.height = texture->height();
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                e.filter = FilterMode(-1);
            }
            if (e.filter != texture->filterMode) {
                e.filter = texture->filterMode;
                SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            }
            return e.texture;
        }
        auto* t2d = static_cast<const Texture2D*>(texture);
        const Image& img = t2d->image();
        if (img.Width() <= 0 || img.Height() <= 0) return nullptr;
        if (e.texture && (e.width != img.Width() || e.height != img.Height())) {
            SDL_DestroyTexture(e.texture);
            e.texture = nullptr;
        }
        if (!e.texture) {
            e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.Width(),
                                          img.Height());
            if (!e.texture) {
                Debug::LogError(std::string("Cannot create a texture: ") + SDL_GetError());
                textures.erase(texture->id());
                return nullptr;
            }
            e.width = img.Width();
            e.height = img.Height();
            e.version = 0;
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            e.filter = FilterMode(-1);
        }
        if (e.version != t2d->version()) {
            std::vector<uint32_t> argb(size_t(img.Width()) * size_t(img.Height()));
            const Color32* src = img.Pixels().data();
            for (size_t i = 0; i < argb.size(); ++i)
                argb[i] = uint32_t(src[i].a) << 24 | uint32_t(src[i].r) << 16 | uint32_t(src[i].g) << 8 | src[i].b;
            SDL_UpdateTexture(e.texture, nullptr, argb.data(), img.Width() * 4);
            e.version = t2d->version();
        }
        if (e.filter != texture->filterMode) {
            e.filter = texture->filterMode;
            SDL_SetTextureScaleMode(e.texture, e.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        return e.texture;
    }

    // A mip level as its own SDL texture, kept beside level 0 in the texture's entry.
    SDL_Texture* UploadLevel(const Texture2D& t2d, int mipLevel) {
        const Image& img = t2d.MipLevel(mipLevel);
        if (img.Empty()) return nullptr;
        TextureEntry& e = textures[t2d.id()];
        if (e.levels.size() < size_t(mipLevel)) e.levels.resize(size_t(mipLevel));
        TextureEntry::Level& l = e.levels[size_t(mipLevel - 1)];
        int w = 0, h = 0;
        if (l.texture && (SDL_QueryTexture(l.texture, nullptr, nullptr, &w, &h) != 0 || w != img.Width() || h != img.Height())) {
            SDL_DestroyTexture(l.texture);
            l.texture = nullptr;
        }
        if (!l.texture) {
            l.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.Width(),
                                          img.Height());
            if (!l.texture) {
                Debug::LogError(std::string("Cannot create a texture: ") + SDL_GetError());
                return nullptr;
            }
            l.version = 0;
            l.filter = FilterMode(-1);
            SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        }
        if (l.version != t2d.version()) {
            std::vector<uint32_t> argb(size_t(img.Width()) * size_t(img.Height()));
            const Color32* src = img.Pixels().data();
            for (size_t i = 0; i < argb.size(); ++i)
                argb[i] = uint32_t(src[i].a) << 24 | uint32_t(src[i].r) << 16 | uint32_t(src[i].g) << 8 | src[i].b;
            SDL_UpdateTexture(l.texture, nullptr, argb.data(), img.Width() * 4);
            l.version = t2d.version();
        }
        if (l.filter != t2d.filterMode) {
            l.filter = t2d.filterMode;
            SDL_SetTextureScaleMode(l.texture, l.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        }
        return l.texture;
    }

    // The mip level to draw triangles with: the smallest level whose texels are still no larger
    // than a screen pixel (scale * 2^k in (0.5, 1]). A smaller level would be magnified with
    // nearest sampling, which shows as stair-steps on picture outlines. 0 without mipmaps.
    int ChooseMipLevel(const OwnerCache& o, std::span<const int> tris, int vertexBase, const Texture* texture) const {
        if (!texture || texture->IsRenderTexture()) return 0;
        auto* t2d = static_cast<const Texture2D*>(texture);
        if (!t2d->mipmaps || (t2d->width() <= 1 && t2d->height() <= 1)) return 0;
        double screen = 0, texels = 0;
        double tw = t2d->width(), th = t2d->height();
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const SDL_Vertex& a = o.vertices[size_t(tris[t] + vertexBase)];
            const SDL_Vertex& b = o.vertices[size_t(tris[t + 1] + vertexBase)];
            const SDL_Vertex& c = o.vertices[size_t(tris[t + 2] + vertexBase)];
            screen += std::abs(double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                               double(c.position.x - a.position.x) * (b.position.y - a.position.y));
            texels += std::abs(double(b.tex_coord.x - a.tex_coord.x) * tw * (c.tex_coord.y - a.tex_coord.y) * th -
                               double(c.tex_coord.x - a.tex_coord.x) * tw * (b.tex_coord.y - a.tex_coord.y) * th);
        }
        if (screen <= 0 || texels <= 0) return 0;
        double scale = std::sqrt(screen / texels); // screen pixels per level-0 texel
        int level = 0;
        while (level + 1 < t2d->MipLevelCount() && scale * double(1 << (level + 1)) <= 1.001) ++level;
        return level;
    }

    // ---------------------------------------------------------------- pieces
    static void HashTexture(Hasher& h, const Texture* t) {
        if (!t) {
            h.U64(0);
            return;
        }
        h.U64(t->id());
        h.U64(t->version());
        h.Word(uint32_t(t->filterMode));
    }

    static void HashMipLevel(Hasher& h, int level) {
        if (level > 0) h.Word(uint32_t(level) | 0x4d000000u); // absent for level 0: other hashes stay as before
    }

    // Adds triangles (indices into o.vertices from vertexBase) to an owner's index list. With a
    // texture on the software renderer a degenerate triangle separates every two, so SDL never
    // turns a pair into a scaled blit (whose clipped result differs from the unclipped one), and
    // triangles too big for SDL's texture interpolation are cut (pieces outside `limit` dropped).
    // Returns the mip level chosen for the triangles (0 unless the texture has mipmaps); cutting
    // works in that level's texels.
    int AppendTriangles(OwnerCache& o, std::span<const int> tris, int vertexBase, const Texture* texture,
                         const RectInt& limit) {
        size_t triangles = tris.size() / 3;
        bool textured = texture != nullptr;
        int level = ChooseMipLevel(o, tris, vertexBase, texture);
        int tw = 0, th = 0;
        if (textured) {
            tw = texture->width();
            th = texture->height();
            if (level > 0) {
                const Image& img = static_cast<const Texture2D*>(texture)->MipLevel(level);
                tw = img.Width();
                th = img.Height();
            }
        }
        if (textured && software && tw > 0 && th > 0 && AppendCut(o, tris, vertexBase, tw, th, limit)) return level;
        for (size_t t = 0; t < triangles; ++t) {
            if (textured && software && t > 0) {
                int k = tris[t * 3] + vertexBase;
                o.indices.insert(o.indices.end(), {k, k, k});
            }
            for (int j = 0; j < 3; ++j) o.indices.push_back(tris[t * 3 + size_t(j)] + vertexBase);
        }
        return level;
    }

    // True when the triangles needed cutting and were added cut (or, far too big to cut, left out).
    bool AppendCut(OwnerCache& o, std::span<const int> tris, int vertexBase, int texW, int texH,
                   const RectInt& limit) {
        size_t triangles = tris.size() / 3;
        scratchSw.clear();
        bool safe = true;
        for (size_t t = 0; t < triangles; ++t) {
            const SDL_Vertex* v[3];
            for (int j = 0; j < 3; ++j) v[j] = &o.vertices[size_t(tris[t * 3 + size_t(j)] + vertexBase)];
            scratchSw.emplace_back(v, texW, texH);
            safe = safe && scratchSw.back().Safe();
        }
        if (safe) return false;
        SwPieces& pieces = scratchPieceList;
        pieces.tw = texW;
        pieces.th = texH;
        pieces.limit = limit;
        pieces.clockwise = true;
        for (const SwTriangle& t : scratchSw)
            if (t.area2 != 0) {
                pieces.clockwise = t.area2 > 0;
                break;
            }
        bool cut = (triangles == 2 && SwCutRectangle(scratchSw[0], scratchSw[1], pieces)) ||
                   SwCutTriangles(scratchSw, pieces);
        if (!cut) {
            if (!warnedUncuttable) Debug::LogWarning("RenderSystem: a textured triangle too large to draw was left out");
            warnedUncuttable = true;
            return true;
        }
        bool first = true;
        SwEmit(o, pieces, first);
        return true;
    }

    // Makes pieces of `count` indices from `first`, at most trianglesPerPiece triangles each.
    void MakePieces(OwnerCache& o, int first, int end, const Piece& proto, const RectInt& limit, bool textured,
                    std::vector<Piece>& out, bool split) {
        int stride = textured && software ? 6 : 3; // a separator before every triangle but the first
        int perPiece = split ? trianglesPerPiece * stride : (end - first);
        uint64_t sub = proto.sub;
        for (int start = first; start < end;) {
            int stop = std::min(end, start + perPiece);
            Piece p = proto;
            p.sub = sub++;
            p.key.sub = p.sub;
            p.firstIndex = start;
            p.indexCount = stop - start;
            BoxBuilder box;
            Hasher h;
            for (int i = start; i < stop; ++i) {
                const SDL_Vertex& v = o.vertices[size_t(o.indices[size_t(i)])];
                box.Add(v.position);
                h.Vertex(v);
            }
            HashTexture(h, p.texture);
            HashMipLevel(h, p.mipLevel);
            h.Word(uint32_t(p.key.layer));
            h.Word(uint32_t(p.key.order));
            h.U64(p.key.serial);
            h.Word(p.clipped ? 1u : 0u);
            if (p.clipped) h.Rect(p.clip);
            p.box = box.Box(limit);
            if (p.clipped) p.box = Intersect(p.box, p.clip);
            p.hash = h.h;
            if (!p.box.Empty()) out.push_back(p);
            start = stop; // pieces are whole multiples of (separator, triangle), so each starts at a triangle
        }
    }

    // ---------------------------------------------------------------- damage
    struct TargetFrame {
        uint64_t targetId = 0;
        int width = 0, height = 0;
        std::vector<RectInt> dirty;
        bool full = false;
        std::vector<CameraEntry*> cams;
        std::vector<Camera*> cameraObjects;
        std::vector<std::vector<PieceRef>> camPieces;
        std::vector<PieceRef> overlay;
        bool isScreen = false;
        void Reset() {
            dirty.clear();
            full = false;
            cams.clear();
            cameraObjects.clear();
            for (auto& list : camPieces) list.clear();
            overlay.clear();
        }
    };
    std::vector<std::unique_ptr<TargetFrame>> framePool;

    static void AddDirty(TargetFrame& t, const RectInt& r) {
        RectInt c = Intersect(r, {0, 0, t.width, t.height});
        if (!c.Empty()) t.dirty.push_back(c);
    }

    // Compares an owner's new pieces with last frame's; changed areas become dirty.
    static void Diff(TargetFrame& t, const std::vector<Piece>& before, const std::vector<Piece>& after) {
        if (before.size() == after.size()) {
            bool sameSubs = true;
            for (size_t i = 0; i < before.size(); ++i)
                if (before[i].sub != after[i].sub) {
                    sameSubs = false;
                    break;
                }
            if (sameSubs) {
                for (size_t i = 0; i < before.size(); ++i)
                    if (before[i].hash != after[i].hash || !(before[i].box == after[i].box)) {
                        AddDirty(t, before[i].box);
                        AddDirty(t, after[i].box);
                    }
                return;
            }
        }
        std::unordered_map<uint64_t, const Piece*> old;
        old.reserve(before.size());
        for (auto& p : before) old[p.sub] = &p;
        for (auto& p : after) {
            auto it = old.find(p.sub);
            if (it == old.end()) {
                AddDirty(t, p.box);
                continue;
            }
            if (it->second->hash != p.hash || !(it->second->box == p.box)) {
                AddDirty(t, it->second->box);
                AddDirty(t, p.box);
            }
            old.erase(it);
        }
        for (auto& [sub, p] : old) AddDirty(t, p->box);
    }

    static void AllDirty(TargetFrame& t, const std::vector<Piece>& pieces) {
        for (auto& p : pieces) AddDirty(t, p.box);
    }

    // Overlapping boxes are joined until none overlap; far-apart changes stay separate boxes.
    static void MergeDirty(std::vector<RectInt>& rects) {
        bool merged = true;
        while (merged) {
            merged = false;
            for (size_t i = 0; i < rects.size() && !merged; ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                    if (Overlaps(rects[i], rects[j])) {
                        rects[i] = Union(rects[i], rects[j]);
                        rects[j] = rects.back();
                        rects.pop_back();
                        merged = true;
                        break;
                    }
        }
        if (rects.size() > 48) { // scattered changes: one box is cheaper than many draw passes
            RectInt all = rects[0];
            for (auto& r : rects) all = Union(all, r);
            rects.assign(1, all);
        }
    }

    // ---------------------------------------------------------------- scene pieces
    static Mapping MappingOf(const Camera& cam, int targetHeight) {
        Rect pr = cam.pixelRect();
        Rect view = cam.WorldView();
        Mapping m;
        m.ax = view.width > 0 ? pr.width / view.width : 1;
        m.bx = pr.x - view.x * m.ax;
        float sy = view.height > 0 ? pr.height / view.height : 1;
        // py_bottom = pr.y + (y - view.y) * sy; top-left: H - py_bottom
        m.ay = -sy;
        m.by = float(targetHeight) - pr.y + view.y * sy;
        m.ppu = sy;
        return m;
    }

    void SpritePieces(const SpriteRenderer& sr, OwnerCache& o, const CameraState& cs, std::vector<Piece>& out) {
        const Sprite* sprite = sr.sprite.get();
        const Texture2D* tex = sprite ? sprite->texture().get() : nullptr;
        if (!tex || tex->width() <= 0 || tex->height() <= 0 || sprite->rect().width <= 0 || sprite->rect().height <= 0)
            return;
        Vector3 c[4];
        if (!sr.WorldCorners(c)) return;
        SDL_Color color = ToSdl(sr.color);
        if (color.a == 0) return;
        Rect r = sprite->rect();
        float tw = float(tex->width()), th = float(tex->height());
        // Clamped: the texture may have been resized under the sprite, and SDL refuses uvs beyond 0..1.
        float u0 = Mathf::Clamp01(r.xMin() / tw), u1 = Mathf::Clamp01(r.xMax() / tw);
        float vTop = Mathf::Clamp01(r.yMin() / th), vBottom = Mathf::Clamp01(r.yMax() / th);
        const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        o.vertices.clear();
        o.indices.clear();
        for (int i = 0; i < 4; ++i) o.vertices.push_back({cs.mapping.Map(c[i].x, c[i].y), color, uv[i]});
        static const int quad[6] = {0, 1, 2, 0, 2, 3};
        int level = AppendTriangles(o, quad, 0, tex, cs.viewport);
        o.keepTexture = sprite->texture();
        Piece proto;
        proto.texture = tex;
        proto.mipLevel = level;
        proto.key = {SortingLayer::GetLayerValueFromID(sr.sortingLayerID), sr.sortingOrder, sr.CreationSerial(), 0};
        MakePieces(o, 0, int(o.indices.size()), proto, cs.viewport, true, out, false);
    }

    // Rebuilds a line's pieces unless nothing it depends on changed; returns false when unchanged.
    bool LinePieces(const LineRenderer& lr, OwnerCache& o, const CameraState& cs, std::vector<Piece>& out) {
        LineInputs in;
        in.positionsVersion = lr.positionsVersion();
        in.worldSpace = lr.useWorldSpace;
        if (!lr.useWorldSpace && lr.transform()) {
            in.position = lr.transform()->position();
            in.rotation = lr.transform()->rotation();
            in.scale = lr.transform()->lossyScale();
        }
        in.style = lr.StyleFor(cs.mapping.ppu);
        const Material* mat = lr.material.get();
        const Texture2D* tex = mat && mat->mainTexture && mat->mainTexture->width() > 0 ? mat->mainTexture.get() : nullptr;
        in.material = mat;
        in.materialColor = mat ? mat->color : Color::white();
        in.textureId = tex ? tex->id() : 0;
        in.textureVersion = tex ? tex->version() : 0;
        in.textureFilter = tex ? int(tex->filterMode) : 0;
        in.layer = SortingLayer::GetLayerValueFromID(lr.sortingLayerID);
        in.order = lr.sortingOrder;
        in.mapping = cs.mapping;
        in.viewport = cs.viewport;
        if (o.lineValid && o.line.SameExceptGradient(in) && o.line.gradient == lr.colorGradient) return false;
        in.gradient = lr.colorGradient;
        o.line = std::move(in);
        o.lineValid = true;
        const LineInputs& cur = o.line;

        const LineMesh& mesh = lr.Tessellation(cur.style, tex != nullptr);
        const std::vector<LineVertex>& scratchLineVertices = mesh.vertices;
        const std::vector<int>& scratchLineIndices = mesh.indices;
        o.vertices.clear();
        o.indices.clear();
        o.keepTexture = tex ? mat->mainTexture : nullptr;
        Color tint = cur.materialColor;
        o.vertices.reserve(scratchLineVertices.size());
        for (auto& v : scratchLineVertices) {
            SDL_Vertex sv;
            sv.position = cs.mapping.Map(v.position.x, v.position.y);
            sv.color = ToSdl(v.color * tint);
            // Without a texture the uvs do not reach the pixels; zero them so a stretching u does not
            // make unchanged parts of a growing line look changed.
            sv.tex_coord = tex ? SDL_FPoint{v.uv.x, v.uv.y} : SDL_FPoint{0, 0};
            o.vertices.push_back(sv);
        }
        int level = AppendTriangles(o, scratchLineIndices, 0, tex, cs.viewport);
        Piece proto;
        proto.texture = tex;
        proto.mipLevel = level;
        proto.key = {cur.layer, cur.order, lr.CreationSerial(), 0};
        MakePieces(o, 0, int(o.indices.size()), proto, cs.viewport, tex != nullptr, out, true);
        return true;
    }

    // Items of one draw source, collected into an owner cache.
    void SourcePieces(DrawSource& src, OwnerCache& o, Camera* cam, int tw, int th, const RectInt& limit,
                      std::vector<Piece>& out) {
        context.Reset(cam, tw, th);
        src.CollectDrawItems(context);
        o.vertices.clear();
        o.indices.clear();
        o.keepTexture.reset();
        const auto& items = context.Items();
        const auto& verts = context.Vertices();
        const auto& idx = context.Indices();
        for (size_t n = 0; n < items.size(); ++n) {
            const auto& item = items[n];
            const Texture* tex = item.state.texture && item.state.texture->width() > 0 ? item.state.texture : nullptr;
            int base = int(o.vertices.size());
            for (int i = 0; i < item.vertexCount; ++i) {
                const DrawVertex& v = verts[size_t(item.firstVertex + i)];
                o.vertices.push_back({{v.position.x, v.position.y},
                                      ToSdl(v.color),
                                      tex ? SDL_FPoint{Mathf::Clamp01(v.uv.x), Mathf::Clamp01(v.uv.y)} : SDL_FPoint{0, 0}});
            }
            int first = int(o.indices.size());
            int level = AppendTriangles(o, std::span<const int>(idx.data() + item.firstIndex, size_t(item.indexCount)),
                                        base, tex, limit);
            Piece proto;
            proto.texture = tex;
            proto.mipLevel = level;
            proto.clipped = item.state.clipped;
            proto.clip = item.state.clip;
            proto.sub = item.state.key ? item.state.key : (uint64_t(n) | (1ull << 63));
            proto.key = {SortingLayer::GetLayerValueFromID(item.state.sortingLayerID), item.state.sortingOrder,
                         src.DrawSerial(), uint64_t(n)};
            size_t before = out.size();
            MakePieces(o, first, int(o.indices.size()), proto, limit, tex != nullptr, out, false);
            Hasher h;
            for (size_t k = before; k < out.size(); ++k) {
                h.h = out[k].hash;
                h.U64(item.state.version);
                h.U64(n); // position among the source's items decides the order
                out[k].hash = h.h;
                out[k].key.sub = uint64_t(n);
            }
        }
    }

    // ---------------------------------------------------------------- drawing
    void Clear(const RectInt& r, SDL_Color c) {
        SDL_Rect sr = ToSdl(r);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer, &sr);
    }

    int DrawPieces(std::vector<PieceRef>& list, const RectInt& clip) {
        std::stable_sort(list.begin(), list.end(),
                         [](const PieceRef& a, const PieceRef& b) { return a.piece->key < b.piece->key; });
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_Rect base = ToSdl(clip);
        SDL_RenderSetClipRect(renderer, &base);
        bool clipChanged = false;
        int calls = 0;
        // One call per piece, never joined with its neighbours: SDL's software renderer pairs
        // consecutive triangles of a call (two that make an axis-aligned rectangle become a filled
        // rectangle, with its own edge rule), so a piece must reach SDL the same way whether its
        // neighbours are redrawn with it or not.
        for (const PieceRef& ref : list) {
            const OwnerCache* o = ref.owner;
            const Piece* p = ref.piece;
            if (p->clipped) {
                RectInt c = Intersect(clip, p->clip);
                if (c.Empty()) continue;
                SDL_Rect sc = ToSdl(c);
                SDL_RenderSetClipRect(renderer, &sc);
                clipChanged = true;
            } else if (clipChanged) {
                SDL_RenderSetClipRect(renderer, &base);
                clipChanged = false;
            }
            SDL_Texture* tex = p->texture ? Upload(p->texture, p->mipLevel) : nullptr;
            if (!p->texture || tex)
                SDL_RenderGeometry(renderer, tex, o->vertices.data(), int(o->vertices.size()),
                                   o->indices.data() + p->firstIndex, p->indexCount);
            ++calls;
        }
        return calls;
    }

    bool SetTarget(uint64_t targetId, const Texture* rt) {
        if (targetId == 0) return SDL_SetRenderTarget(renderer, device->RetainsFrame() ? nullptr : frame) == 0;
        SDL_Texture* t = Upload(rt);
        return t && SDL_SetRenderTarget(renderer, t) == 0;
    }

    void Redraw(TargetFrame& t, FrameStats& stats) {
        if (t.full) t.dirty.assign(1, RectInt{0, 0, t.width, t.height});
        MergeDirty(t.dirty);
        if (t.dirty.empty()) return;
        SDL_Color base = t.isScreen ? SDL_Color{0, 0, 0, 255} : SDL_Color{0, 0, 0, 0};
        std::vector<bool> camDrew(t.cams.size(), false);
        std::vector<PieceRef> list;
        for (const RectInt& r : t.dirty) {
            ++stats.dirtyRects;
            stats.dirtyPixels += int64_t(r.width) * r.height;
            SDL_Rect sr = ToSdl(r);
            SDL_RenderSetClipRect(renderer, &sr);
            Clear(r, base);
            for (size_t c = 0; c < t.cams.size(); ++c) {
                const CameraState& cs = t.cams[c]->state;
                RectInt v = Intersect(r, cs.viewport);
                if (v.Empty()) continue;
                camDrew[c] = true;
                SDL_Rect sv = ToSdl(v);
                SDL_RenderSetClipRect(renderer, &sv);
                if (cs.clear == CameraClearFlags::SolidColor) Clear(v, cs.background);
                list.clear();
                for (auto& pr : t.camPieces[c])
                    if (Overlaps(pr.piece->box, v)) list.push_back(pr);
                stats.piecesDrawn += DrawPieces(list, v);
            }
            if (t.isScreen && !t.overlay.empty()) {
                list.clear();
                for (auto& pr : t.overlay)
                    if (Overlaps(pr.piece->box, r)) list.push_back(pr);
                stats.piecesDrawn += DrawPieces(list, r);
            }
        }
        for (bool d : camDrew) stats.camerasDrawn += d ? 1 : 0;
        SDL_RenderSetClipRect(renderer, nullptr);
    }
};

int64_t detail::SetSoftwareTriangleLimit(int64_t limit) {
    int64_t old = swTriangleLimit;
    swTriangleLimit = std::clamp<int64_t>(limit, 1 << 16, INT32_MAX);
    return old;
}

RenderSystem::RenderSystem(GraphicsDevice* d) : device(d), impl(std::make_unique<Impl>(d)) {
    if (!d || !d->sdlRenderer()) Debug::LogError("RenderSystem: no graphics device; nothing will be drawn");
    currentSystem = this;
}

RenderSystem::~RenderSystem() {
    if (currentSystem == this) currentSystem = nullptr;
}

RenderSystem* RenderSystem::Current() { return currentSystem; }

void RenderSystem::InvalidateAll() { impl->invalidateAll = true; }

void RenderSystem::Render() {
    stats = {};
    Impl& m = *impl;
    if (!device || !m.renderer) return;
    ++m.frameNumber;
    m.FreeReleased();

    int sw = device->width(), sh = device->height();
    bool screenFull = m.invalidateAll || forceFullRedraw;
    if (!device->RetainsFrame() && (!m.frame || m.frameW != sw || m.frameH != sh)) {
        if (m.frame) SDL_DestroyTexture(m.frame);
        m.frame = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sw, sh);
        if (!m.frame) {
            Debug::LogError(std::string("RenderSystem: cannot create the frame texture: ") + SDL_GetError());
            return;
        }
        screenFull = true;
    }
    if (m.frameW != sw || m.frameH != sh) screenFull = true;
    m.frameW = sw;
    m.frameH = sh;

    // Group cameras by target: render textures first (in drawing order), the screen last.
    std::vector<Camera*> cams = Camera::allCameras();
    // Per-target work lists are pooled: their buffers are reused from frame to frame.
    std::vector<Impl::TargetFrame*> frames;
    auto frameFor = [&](const std::shared_ptr<RenderTexture>& rt) {
        uint64_t id = rt ? rt->id() : 0;
        for (auto* f : frames)
            if (f->targetId == id) return;
        if (m.framePool.size() <= frames.size()) m.framePool.push_back(std::make_unique<Impl::TargetFrame>());
        Impl::TargetFrame& f = *m.framePool[frames.size()];
        f.Reset();
        f.targetId = id;
        f.isScreen = id == 0;
        f.width = rt ? rt->width() : sw;
        f.height = rt ? rt->height() : sh;
        frames.push_back(&f);
    };
    for (Camera* c : cams) frameFor(c->targetTexture);
    frameFor(nullptr); // the screen, even without a camera
    // Keep the screen last.
    std::stable_partition(frames.begin(), frames.end(), [](const Impl::TargetFrame* f) { return !f->isScreen; });

    auto rtById = [&](uint64_t id) -> const RenderTexture* {
        for (Camera* c : cams)
            if (c->targetTexture && c->targetTexture->id() == id) return c->targetTexture.get();
        return nullptr;
    };

    // Cameras that vanished or changed target: their old viewport must be redrawn. Found before
    // any target is drawn, since render textures are drawn before the screen.
    std::vector<std::pair<uint64_t, RectInt>> vanishedViews;
    for (auto it = m.cameras.begin(); it != m.cameras.end();) {
        Camera* now = nullptr;
        for (Camera* c : cams)
            if (c->CreationSerial() == it->first) now = c;
        uint64_t tid = now && now->targetTexture ? now->targetTexture->id() : 0;
        if (!now || tid != it->second.targetId) {
            if (it->second.hasState) vanishedViews.push_back({it->second.targetId, it->second.state.viewport});
        }
        if (!now) {
            it = m.cameras.erase(it);
        } else {
            if (tid != it->second.targetId) {
                it->second.owners.clear();
                it->second.hasState = false;
                it->second.targetId = tid;
            }
            ++it;
        }
    }

    // Copies: a CollectDrawItems may enable or disable sources and renderers.
    std::vector<DrawSource*>& sources = m.sources;
    sources = DrawSource::ActiveSources();
    std::sort(sources.begin(), sources.end(), [](const DrawSource* a, const DrawSource* b) { return a->DrawSerial() < b->DrawSerial(); });
    std::vector<Renderer*>& renderers = m.renderers;
    renderers = Renderer::ActiveRenderers();
    bool screenChanged = false;

    for (Impl::TargetFrame* frame : frames) {
        Impl::TargetFrame& tf = *frame;
        bool fresh = false;
        if (!tf.isScreen) {
            TargetEntry& te = m.targets[tf.targetId];
            fresh = te.fresh;
            te.fresh = false;
            te.seenFrame = m.frameNumber;
        }
        tf.full = tf.isScreen ? screenFull : (fresh || forceFullRedraw);
        int orderIndex = 0;
        for (Camera* cam : cams) {
            uint64_t tid = cam->targetTexture ? cam->targetTexture->id() : 0;
            if (tid != tf.targetId) continue;
            CameraEntry& ce = m.cameras[cam->CreationSerial()];
            ce.seenFrame = m.frameNumber;
            ce.targetId = tid;
            CameraState st;
            st.mapping = Impl::MappingOf(*cam, tf.height);
            Rect pr = cam->pixelRect();
            st.viewport = Intersect({int(pr.x), tf.height - int(pr.y + pr.height), int(pr.width), int(pr.height)},
                                    {0, 0, tf.width, tf.height});
            st.clear = cam->clearFlags;
            st.background = ToSdl(cam->backgroundColor);
            st.mask = cam->cullingMask;
            st.orderIndex = orderIndex++;
            bool camChanged = !ce.hasState || !(ce.state == st);
            if (camChanged) {
                if (ce.hasState) Impl::AddDirty(tf, ce.state.viewport);
                Impl::AddDirty(tf, st.viewport);
            }
            ce.state = st;
            ce.hasState = true;
            tf.cams.push_back(&ce);
            tf.cameraObjects.push_back(cam);
        }
        if (tf.camPieces.size() < tf.cams.size()) tf.camPieces.resize(tf.cams.size());

        // Scene renderers and camera/world draw sources, per camera.
        for (size_t ci = 0; ci < tf.cams.size(); ++ci) {
            CameraEntry& ce = *tf.cams[ci];
            Camera* cam = tf.cameraObjects[ci];
            const CameraState& cs = ce.state;
            Rect view = cam->WorldView();
            for (Renderer* r : renderers) {
                GameObject* go = r->gameObject();
                if (!go || go->layer < 0 || go->layer > 31 || !((cs.mask >> go->layer) & 1u)) continue;
                auto* sr = dynamic_cast<SpriteRenderer*>(r);
                auto* lr = sr ? nullptr : dynamic_cast<LineRenderer*>(r);
                if (!sr && !lr) continue;
                if (lr) {
                    if (lr->positionCount() == 0) continue;
                    Bounds b = lr->bounds();
                    Vector3 mn = b.min(), mx = b.max();
                    float pad = 2.0f / std::max(cs.mapping.ppu, 1e-6f);
                    if (mx.x + pad < view.xMin() || mn.x - pad > view.xMax() || mx.y + pad < view.yMin() ||
                        mn.y - pad > view.yMax())
                        continue;
                }
                auto [it, inserted] = ce.owners.try_emplace(r->CreationSerial());
                OwnerCache& o = it->second;
                o.seenFrame = m.frameNumber;
                if (sr) {
                    m.scratchPieces.clear();
                    m.SpritePieces(*sr, o, cs, m.scratchPieces);
                    if (!tf.full) Impl::Diff(tf, o.pieces, m.scratchPieces);
                    o.pieces.swap(m.scratchPieces);
                } else {
                    m.scratchPieces.clear();
                    if (m.LinePieces(*lr, o, cs, m.scratchPieces)) {
                        if (!tf.full) Impl::Diff(tf, o.pieces, m.scratchPieces);
                        o.pieces.swap(m.scratchPieces);
                    }
                }
                for (auto& p : o.pieces) tf.camPieces[ci].push_back({&o, &p});
            }
            for (DrawSource* s : sources) {
                DrawSpace space = s->drawSpace();
                bool mine = false;
                if (space == DrawSpace::Camera) {
                    Camera* dc = s->drawCamera();
                    mine = dc == cam;
                } else if (space == DrawSpace::World) {
                    int layer = s->drawLayer();
                    mine = layer >= 0 && layer <= 31 && ((cs.mask >> layer) & 1u);
                }
                if (!mine) continue;
                OwnerCache& o = ce.owners[s->DrawSerial()];
                o.seenFrame = m.frameNumber;
                m.scratchPieces.clear();
                m.SourcePieces(*s, o, cam, tf.width, tf.height, cs.viewport, m.scratchPieces);
                if (!tf.full) Impl::Diff(tf, o.pieces, m.scratchPieces);
                o.pieces.swap(m.scratchPieces);
                for (auto& p : o.pieces) tf.camPieces[ci].push_back({&o, &p});
            }
            // Renderers and sources this camera no longer draws.
            for (auto it = ce.owners.begin(); it != ce.owners.end();) {
                if (it->second.seenFrame != m.frameNumber) {
                    if (!tf.full) Impl::AllDirty(tf, it->second.pieces);
                    it = ce.owners.erase(it);
                } else {
                    ++it;
                }
            }
        }

        if (tf.isScreen) {
            // Overlay sources (and camera-space ones without a live camera).
            auto drawnByCamera = [&](DrawSource* s) {
                if (s->drawSpace() == DrawSpace::Overlay) return false;
                if (s->drawSpace() == DrawSpace::World) return true;
                Camera* dc = s->drawCamera();
                if (!dc) return false;
                for (Camera* c : cams)
                    if (c == dc) return true;
                return false;
            };
            for (DrawSource* s : sources) {
                if (drawnByCamera(s)) continue;
                OwnerCache& o = m.overlayOwners[s->DrawSerial()];
                o.seenFrame = m.frameNumber;
                m.scratchPieces.clear();
                m.SourcePieces(*s, o, nullptr, tf.width, tf.height, {0, 0, tf.width, tf.height}, m.scratchPieces);
                if (!tf.full) Impl::Diff(tf, o.pieces, m.scratchPieces);
                o.pieces.swap(m.scratchPieces);
                for (auto& p : o.pieces) tf.overlay.push_back({&o, &p});
            }
            for (auto it = m.overlayOwners.begin(); it != m.overlayOwners.end();) {
                if (it->second.seenFrame != m.frameNumber) {
                    if (!tf.full) Impl::AllDirty(tf, it->second.pieces);
                    it = m.overlayOwners.erase(it);
                } else {
                    ++it;
                }
            }
        }

        for (auto& [tid, view] : vanishedViews)
            if (tf.targetId == tid) Impl::AddDirty(tf, view);
        // Drawn now, so whatever shows this render texture later in the frame sees its new version.
        if (tf.full || !tf.dirty.empty()) {
            const RenderTexture* rt = tf.isScreen ? nullptr : rtById(tf.targetId);
            if (!m.SetTarget(tf.targetId, rt)) continue;
            m.Redraw(tf, stats);
            if (rt && !tf.dirty.empty()) const_cast<RenderTexture*>(rt)->MarkContentChanged();
            if (tf.isScreen && !tf.dirty.empty()) screenChanged = true;
        }
    }

    for (auto it = m.targets.begin(); it != m.targets.end();) {
        if (it->second.seenFrame != m.frameNumber)
            it = m.targets.erase(it); // drawn into again later: starts fresh
        else
            ++it;
    }
    m.invalidateAll = false;
    m.hasFrame = true;
    SDL_SetRenderTarget(m.renderer, nullptr);
    device->Present(device->RetainsFrame() ? nullptr : m.frame, screenChanged);
    stats.presented = screenChanged;
}

Image RenderSystem::CaptureScreen() {
    Impl& m = *impl;
    if (!device || !m.renderer || !m.hasFrame) return {};
    int w = m.frameW, h = m.frameH;
    Image out(w, h);
    if (SDL_SetRenderTarget(m.renderer, device->RetainsFrame() ? nullptr : m.frame) != 0) return {};
    // ABGR8888 is R, G, B, A in memory order on little-endian machines, like Color32.
    Uint32 format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888;
    int rc = SDL_RenderReadPixels(m.renderer, nullptr, format, out.Pixels().data(), w * 4);
    SDL_SetRenderTarget(m.renderer, nullptr);
    if (rc != 0) {
        Debug::LogError(std::string("Screen capture failed: ") + SDL_GetError());
        return {};
    }
    // The screen is opaque whatever alpha the cameras cleared with.
    for (auto& p : out.Pixels()) p.a = 255;
    return out;
}

Image RenderSystem::ReadRenderTexture(const RenderTexture& texture) {
    Impl& m = *impl;
    if (!device || !m.renderer) return {};
    auto it = m.textures.find(texture.id());
    if (it == m.textures.end() || !it->second.texture) return {};
    Image out(texture.width(), texture.height());
    if (SDL_SetRenderTarget(m.renderer, it->second.texture) != 0) return {};
    Uint32 format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888;
    int rc = SDL_RenderReadPixels(m.renderer, nullptr, format, out.Pixels().data(), texture.width() * 4);
    SDL_SetRenderTarget(m.renderer, nullptr);
    if (rc != 0) return {};
    return out;
}

} // namespace Korvane::Engine
