#include "engine/render/RenderPieces.h"

#include "engine/render/DamageTracker.h"
#include "engine/render/RenderLayers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine::detail {

namespace {

// Triangles per line piece: small enough that a growing stroke redraws little, large enough
// that the bookkeeping stays small beside the pixels.
constexpr int trianglesPerPiece = 64;

uint8_t To8(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return uint8_t(v * 255.0f + 0.5f);
}

// Pixel box around vertices: one pixel of margin beyond what a triangle can cover.
struct BoxBuilder {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    void Add(const RasterVertex& p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    RectInt Box(const RectInt& limit) const {
        if (!(minX <= maxX) || !(minY <= maxY)) return {};
        float x0 = std::max(std::floor(minX) - 1.0f, float(limit.x)),
              y0 = std::max(std::floor(minY) - 1.0f, float(limit.y));
        float x1 = std::min(std::ceil(maxX) + 1.0f, float(limit.xMax())),
              y1 = std::min(std::ceil(maxY) + 1.0f, float(limit.yMax()));
        if (!(x1 > x0) || !(y1 > y0)) return {};
        return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    }
};

} // namespace

struct PieceBuilder::KeptPrefix {
    size_t vertices = 0, indices = 0;
    BoxBuilder dropped; // last frame's triangles past the prefix (target pixels)
};

namespace {

void HashTexture(Hasher& h, const Texture* t) {
    if (!t) {
        h.U64(0);
        return;
    }
    h.U64(t->id());
    h.U64(t->version());
    h.Word(uint32_t(t->filterMode.value()));
}

void HashMipLevel(Hasher& h, int level) {
    if (level > 0) h.Word(uint32_t(level) | 0x4d000000u);
}

} // namespace

Color32 ToColor32Clamped(const Color& c) {
    return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
}

bool LineInputs::SameExceptGradient(const LineInputs& o) const {
    return positionsVersion == o.positionsVersion && worldSpace == o.worldSpace &&
           (worldSpace || (position == o.position && scale == o.scale && rotation == o.rotation)) &&
           style == o.style && material == o.material && materialColor == o.materialColor &&
           textureId == o.textureId && textureVersion == o.textureVersion &&
           textureFilter == o.textureFilter && layer == o.layer && order == o.order && mapping == o.mapping &&
           viewport == o.viewport;
}

Mapping MappingOf(const Camera& cam, int targetHeight) {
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

// The mip level to draw triangles with: the smallest level whose texels are still no larger
// than a target pixel (scale * 2^k in (0.5, 1]); a smaller one would be magnified and blur.
int PieceBuilder::ChooseMipLevel(const OwnerCache& o, std::span<const int> tris, int vertexBase,
                                 const Texture* texture) const {
    if (!HasMipLevels(texture)) return 0;
    auto* t2d = static_cast<const Texture2D*>(texture);
    double screen = 0, texels = 0;
    double tw = t2d->width(), th = t2d->height();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const RasterVertex& a = o.vertices[size_t(tris[t] + vertexBase)];
        const RasterVertex& b = o.vertices[size_t(tris[t + 1] + vertexBase)];
        const RasterVertex& c = o.vertices[size_t(tris[t + 2] + vertexBase)];
        screen += std::abs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
        texels +=
            std::abs(double(b.u - a.u) * tw * (c.v - a.v) * th - double(c.u - a.u) * tw * (b.v - a.v) * th);
    }
    if (screen <= 0 || texels <= 0) return 0;
    double scale = std::sqrt(screen / texels); // target pixels per level-0 texel
    int level = 0;
    while (level + 1 < t2d->MipLevelCount() && scale * double(1 << (level + 1)) <= 1.001)
        ++level;
    return level;
}

bool PieceBuilder::HasMipLevels(const Texture* texture) {
    if (!texture || texture->IsRenderTexture()) return false;
    auto* t2d = static_cast<const Texture2D*>(texture);
    return t2d->mipmaps && (t2d->width() > 1 || t2d->height() > 1);
}

// Adds triangles (indices into o.vertices from vertexBase), leaving out those with no area.
// Returns the mip level chosen for them (0 unless the texture has mipmaps).
// The six indices from `first` on are one textured rectangle, axis-aligned in the target and in
// the texture, of one colour: a b c a c d, going around.
bool PieceBuilder::IsImageRect(const OwnerCache& o, int first) {
    if (o.indices.size() != size_t(first) + 6) return false;
    const int* i = o.indices.data() + first;
    if (i[3] != i[0] || i[4] != i[2]) return false;
    const RasterVertex &a = o.vertices[size_t(i[0])], &b = o.vertices[size_t(i[1])],
                       &c = o.vertices[size_t(i[2])], &d = o.vertices[size_t(i[5])];
    const bool rows = a.y == b.y && c.y == d.y && a.x == d.x && b.x == c.x && a.v == b.v && c.v == d.v &&
                      a.u == d.u && b.u == c.u;
    return rows && a.color == b.color && a.color == c.color && a.color == d.color;
}

int PieceBuilder::AppendTriangles(OwnerCache& o, std::span<const int> tris, int vertexBase,
                                  const Texture* texture, std::vector<int>* ends) {
    int level = ChooseMipLevel(o, tris, vertexBase, texture);
    const size_t n = o.vertices.size();
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        int i0 = tris[t] + vertexBase, i1 = tris[t + 1] + vertexBase, i2 = tris[t + 2] + vertexBase;
        if (i0 >= 0 && i1 >= 0 && i2 >= 0 && size_t(i0) < n && size_t(i1) < n && size_t(i2) < n) {
            const RasterVertex &a = o.vertices[size_t(i0)], &b = o.vertices[size_t(i1)],
                               &c = o.vertices[size_t(i2)];
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) != 0)
                o.indices.insert(o.indices.end(), {i0, i1, i2});
        }
        if (ends) ends->push_back(int(o.indices.size()));
    }
    return level;
}

// Makes pieces of the indices [first, end), at most trianglesPerPiece triangles each when split.
void PieceBuilder::MakePieces(OwnerCache& o, int first, int end, const Piece& proto, const RectInt& limit,
                              std::vector<Piece>& out, bool split, const std::vector<Piece>* before,
                              const KeptPrefix* kept) {
    int perPiece = split ? trianglesPerPiece * 3 : (end - first);
    uint64_t sub = proto.sub;
    // The leading vertices that are as they were.
    size_t sameVertices = kept ? kept->vertices : 0;
    if (before && !kept) {
        const size_t n = std::min(o.vertices.size(), lastVertices.size());
        while (sameVertices < n &&
               std::memcmp(&o.vertices[sameVertices], &lastVertices[sameVertices], sizeof(RasterVertex)) == 0)
            ++sameVertices;
    }
    // The first index in [from, to) not drawn as last frame (`to` when none): its index, and the
    // vertex it refers to, unchanged.
    const size_t keptIndices = kept ? kept->indices : lastIndices.size();
    auto firstChanged = [&](int from, int to) {
        if (kept && from < to && size_t(to) <= kept->indices && size_t(to) <= o.linePeaks.size() &&
            size_t(o.linePeaks[size_t(to) - 1]) < sameVertices)
            return to;
        for (int i = from; i < to; ++i)
            if (size_t(i) >= keptIndices || !(kept || o.indices[size_t(i)] == lastIndices[size_t(i)]) ||
                size_t(o.indices[size_t(i)]) >= sameVertices)
                return i;
        return to;
    };
    size_t oldAt = 0;
    for (int start = first; start < end;) {
        int stop = std::min(end, start + perPiece);
        Piece p = proto;
        p.sub = sub++;
        p.key.sub = p.sub;
        p.firstIndex = start;
        p.indexCount = stop - start;
        // Last frame's piece of this sub drawn the same up to `from`: only its triangles from there
        // on and this one's differ.
        int from = start;
        BoxBuilder changed;
        if (before) {
            while (oldAt < before->size() && (*before)[oldAt].sub < p.sub)
                ++oldAt;
            const Piece* old = oldAt < before->size() ? &(*before)[oldAt] : nullptr;
            if (old && old->sub == p.sub && old->firstIndex == start && old->mipLevel == p.mipLevel &&
                old->clipped == p.clipped && old->clip == p.clip && old->imageRect == p.imageRect) {
                const int oldStop = start + old->indexCount;
                from = firstChanged(start, std::min(stop, oldStop));
                if (from == stop && oldStop == stop) {
                    p.box = old->box;
                    p.hash = old->hash;
                    out.push_back(p);
                    start = stop;
                    continue;
                }
                if (from < oldStop) {
                    // Where last frame's triangles from `from` on lay. Of a growing stroke only
                    // those past its kept prefix are known (in `kept`), so one changed within
                    // the prefix (a kept index to a vertex made anew) redraws the piece whole.
                    if (!kept) {
                        for (int i = from; i < oldStop; ++i) {
                            const size_t at = size_t(i) < lastIndices.size() ? size_t(lastIndices[size_t(i)])
                                                                             : lastVertices.size();
                            if (at >= lastVertices.size()) {
                                from = start;
                                break;
                            }
                            changed.Add(lastVertices[at]);
                        }
                    } else if (size_t(from) < kept->indices) {
                        from = start;
                    } else {
                        changed = kept->dropped;
                    }
                }
            }
        }
        BoxBuilder box;
        Hasher h;
        for (int i = start; i < stop; ++i) {
            const RasterVertex& v = o.vertices[size_t(o.indices[size_t(i)])];
            box.Add(v);
            if (i >= from) changed.Add(v);
            h.Vertex(v);
        }
        HashTexture(h, p.texture);
        HashMipLevel(h, p.mipLevel);
        h.Word(uint32_t(p.key.layer));
        h.Word(uint32_t(p.key.order));
        h.U64(p.key.serial);
        h.Word(p.clipped ? 1u : 0u);
        if (p.clipped) h.Rect(p.clip);
        const RectInt& within = p.layer ? RenderLayers::Unlimited() : limit;
        p.box = box.Box(within);
        if (p.clipped) p.box = IntersectRect(p.box, p.clip);
        p.hash = h.h;
        if (from > start) {
            p.extended = true;
            p.added = changed.Box(within);
            if (p.clipped) p.added = IntersectRect(p.added, p.clip);
        }
        if (!p.box.Empty()) out.push_back(p);
        start = stop;
    }
}

bool SpriteInputs::operator==(const SpriteInputs& o) const {
    return sprite == o.sprite && textureId == o.textureId && textureVersion == o.textureVersion &&
           textureFilter == o.textureFilter && rect == o.rect && corners[0] == o.corners[0] &&
           corners[1] == o.corners[1] && corners[2] == o.corners[2] && corners[3] == o.corners[3] &&
           color == o.color && layer == o.layer && order == o.order && mapping == o.mapping &&
           viewport == o.viewport;
}

bool PieceBuilder::SpritePieces(const SpriteRenderer& sr, OwnerCache& o, const CameraState& cs,
                                std::vector<Piece>& out) {
    const Sprite* sprite = sr.SpriteFor(std::abs(cs.mapping.ax));
    const Texture2D* tex = sprite ? sprite->texture().get() : nullptr;
    SpriteInputs in;
    bool drawn = tex && tex->width() > 0 && tex->height() > 0 && sprite->rect().width > 0 &&
                 sprite->rect().height > 0 && sr.WorldCornersOf(sprite, in.corners);
    in.color = ToColor32Clamped(sr.color);
    drawn = drawn && in.color.a > 0;
    if (drawn) {
        in.sprite = sprite;
        in.textureId = tex->id();
        in.textureVersion = tex->version();
        in.textureFilter = int(tex->filterMode.value());
        in.rect = sprite->rect();
        in.layer = SortingLayer::GetLayerValueFromID(sr.sortingLayerID);
        in.order = sr.sortingOrder;
        in.mapping = cs.mapping;
        in.viewport = cs.viewport;
    } else {
        in.corners[0] = in.corners[1] = in.corners[2] = in.corners[3] = Vector3();
    }
    if (o.spriteValid && o.sprite == in) return false;
    o.sprite = in;
    o.spriteValid = true;
    o.vertices.clear();
    o.indices.clear();
    o.keepTexture.reset();
    if (!drawn) return true; // nothing to draw: no pieces
    Rect r = sprite->rect();
    float tw = float(tex->width()), th = float(tex->height());
    // Clamped: the texture may have been resized under the sprite.
    float u0 = Mathf::Clamp01(r.xMin() / tw), u1 = Mathf::Clamp01(r.xMax() / tw);
    float vTop = Mathf::Clamp01(r.yMin() / th), vBottom = Mathf::Clamp01(r.yMax() / th);
    const float uv[4][2] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    for (int i = 0; i < 4; ++i) {
        RasterVertex v;
        cs.mapping.Map(in.corners[i].x, in.corners[i].y, v);
        v.color = in.color;
        v.u = uv[i][0];
        v.v = uv[i][1];
        o.vertices.push_back(v);
    }
    static const int quad[6] = {0, 1, 2, 0, 2, 3};
    int level = AppendTriangles(o, quad, 0, tex);
    o.keepTexture = sprite->texture();
    Piece proto;
    proto.texture = tex;
    proto.mipLevel = level;
    proto.imageRect = IsImageRect(o, 0);
    proto.key = {in.layer, in.order, sr.CreationSerial(), 0};
    MakePieces(o, 0, int(o.indices.size()), proto, cs.viewport, out, false);
    return true;
}

bool PieceBuilder::LinePieces(const LineRenderer& lr, OwnerCache& o, const CameraState& cs,
                              std::vector<Piece>& out) {
    LineInputs& in = scratchLine; // reused: a fresh one would allocate its gradient every frame
    in.positionsVersion = lr.positionsVersion();
    in.worldSpace = lr.useWorldSpace;
    if (!lr.useWorldSpace && lr.transform()) {
        in.position = lr.transform()->position();
        in.rotation = lr.transform()->rotation();
        in.scale = lr.transform()->lossyScale();
    } else {
        in.position = in.scale = Vector3();
        in.rotation = Quaternion();
    }
    in.style = lr.StyleFor(cs.mapping.ppu);
    const Material* mat = lr.material.value().get();
    const Texture2D* tex =
        mat && mat->mainTexture && mat->mainTexture->width() > 0 ? mat->mainTexture.value().get() : nullptr;
    in.material = mat;
    in.materialColor = mat ? mat->color.value() : Color::white();
    in.textureId = tex ? tex->id() : 0;
    in.textureVersion = tex ? tex->version() : 0;
    in.textureFilter = tex ? int(tex->filterMode.value()) : 0;
    in.layer = SortingLayer::GetLayerValueFromID(lr.sortingLayerID);
    in.order = lr.sortingOrder;
    in.mapping = cs.mapping;
    in.viewport = cs.viewport;
    if (o.lineValid && o.line.SameExceptGradient(in) && o.line.gradient == lr.colorGradient) return false;
    // Drawn with the same texture, order and limit as last frame: its unchanged pieces are kept.
    const bool keep = o.lineValid && o.outline.empty() && o.line.textureId == in.textureId &&
                      o.line.textureVersion == in.textureVersion &&
                      o.line.textureFilter == in.textureFilter && o.line.layer == in.layer &&
                      o.line.order == in.order && o.line.viewport == in.viewport;
    // Mapped and tinted as last frame: vertices made from an unchanged part of the mesh are too.
    const bool sameMapping = keep && o.line.mapping == in.mapping && o.line.materialColor == in.materialColor;
    in.gradient = lr.colorGradient;
    o.line = in;
    o.lineValid = true;
    const LineInputs& cur = o.line;

    Piece proto;
    proto.key = {cur.layer, cur.order, lr.CreationSerial(), 0};
    o.keepTexture = tex ? mat->mainTexture.value() : nullptr;
    if (!tex && cur.gradient.IsUniform()) {
        o.vertices.clear();
        o.indices.clear();
        o.lineMeshSerial = 0;
        OutlinePieces(lr, o, cs, cur.gradient.Evaluate(0) * cur.materialColor, proto, out);
        return true;
    }
    o.outline.clear();

    const LineMesh& mesh = lr.Tessellation(cur.style, tex != nullptr);
    // A growing stroke: the mesh's leading vertices and triangles are as they were when this
    // owner's were made from it, and mapped the same way, so only what follows them is made again
    // (the mip level, from every triangle, would not be: a line drawn without levels only).
    const bool fromLast = o.lineMeshSerial != 0 && o.lineMeshSerial == mesh.serial;
    const bool fromPrevious = o.lineMeshSerial != 0 && o.lineMeshSerial == mesh.previousSerial;
    const bool incremental = sameMapping && !HasMipLevels(tex) && (fromLast || fromPrevious);
    size_t fromVertex = 0, fromTriangle = 0;
    if (incremental) {
        fromVertex = std::min(fromLast ? mesh.vertices.size() : mesh.keptVertices, o.vertices.size());
        fromTriangle =
            std::min((fromLast ? mesh.indices.size() : mesh.keptIndices) / 3, o.lineTriangleEnds.size());
    } else {
        lastVertices.swap(o.vertices);
        lastIndices.swap(o.indices);
    }
    o.lineMeshSerial = mesh.serial;
    KeptPrefix kept;
    kept.vertices = fromVertex;
    kept.indices = fromTriangle ? size_t(o.lineTriangleEnds[fromTriangle - 1]) : 0;
    if (incremental)
        for (size_t i = kept.indices; i < o.indices.size(); ++i)
            if (size_t(o.indices[i]) < o.vertices.size()) kept.dropped.Add(o.vertices[size_t(o.indices[i])]);
    o.vertices.resize(fromVertex);
    o.indices.resize(kept.indices);
    o.lineTriangleEnds.resize(fromTriangle);
    Color tint = cur.materialColor;
    o.vertices.reserve(mesh.vertices.size());
    for (size_t i = fromVertex; i < mesh.vertices.size(); ++i) {
        const LineVertex& v = mesh.vertices[i];
        RasterVertex rv;
        cs.mapping.Map(v.position.x, v.position.y, rv);
        rv.color = ToColor32Clamped(v.color * tint);
        // Without a texture the uvs do not reach the pixels; zero them so a stretching u does not
        // make unchanged parts of a growing line look changed.
        if (tex) {
            rv.u = v.uv.x;
            rv.v = v.uv.y;
        }
        o.vertices.push_back(rv);
    }
    int level = AppendTriangles(o, std::span<const int>(mesh.indices).subspan(fromTriangle * 3), 0, tex,
                                &o.lineTriangleEnds);
    o.linePeaks.resize(std::min(o.linePeaks.size(), kept.indices));
    for (size_t i = o.linePeaks.size(); i < o.indices.size(); ++i)
        o.linePeaks.push_back(std::max(i ? o.linePeaks[i - 1] : -1, o.indices[i]));
    proto.texture = tex;
    proto.mipLevel = level;
    MakePieces(o, 0, int(o.indices.size()), proto, cs.viewport, out, true, keep ? &o.pieces : nullptr,
               incremental ? &kept : nullptr);
    return true;
}

// One colour, no texture: the line is drawn from its outline by coverage. Pieces of a few points
// each carry the box and hash of their stretch of the outline (the caps go with the first and
// last), so a growing stroke still changes only its last pieces.
void PieceBuilder::OutlinePieces(const LineRenderer& lr, OwnerCache& o, const CameraState& cs, Color color,
                                 const Piece& proto, std::vector<Piece>& out) {
    std::span<const Vector3> points = lr.GetPositions();
    if (!lr.useWorldSpace && lr.transform()) {
        lr.WorldPositions(scratchPoints);
        points = scratchPoints;
    }
    LineOutline& ol = scratchOutline;
    BuildLineOutline(points, o.line.style, ol);
    o.outline.clear();
    o.outlineBox = {};
    o.outlineColor = Raster::Premultiply(ToColor32Clamped(color));
    if (ol.Empty() || o.outlineColor == 0) return;

    // The loop: start cap, left side, end cap, right side backwards.
    const int nStart = int(ol.startCap.size()), nLeft = int(ol.left.size()), nEnd = int(ol.endCap.size()),
              nRight = int(ol.right.size());
    o.outline.reserve(size_t(nStart + nLeft + nEnd + nRight));
    auto add = [&](Vector2 p) {
        RasterVertex v;
        cs.mapping.Map(p.x, p.y, v);
        o.outline.push_back(Raster::ToFixed(v.x, v.y));
    };
    for (Vector2 p : ol.startCap)
        add(p);
    for (Vector2 p : ol.left)
        add(p);
    for (Vector2 p : ol.endCap)
        add(p);
    for (int i = nRight - 1; i >= 0; --i)
        add(ol.right[size_t(i)]);
    o.outlineBox = Raster::PolygonBox(o.outline.data(), int(o.outline.size()));
    if (o.outlineBox.Empty()) {
        o.outline.clear();
        return;
    }

    constexpr int pointsPerPiece = 8;
    const int kept = int(ol.leftMarks.size()) - 1;
    const PointFx* loop = o.outline.data();
    uint64_t sub = 0;
    for (int first = 0; first < kept; first += pointsPerPiece) {
        int last = std::min(first + pointsPerPiece, kept); // one past the piece's points
        Hasher h;
        int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
        auto take = [&](int from, int to) { // loop indices, inclusive
            for (int i = from; i <= to; ++i) {
                const PointFx& p = loop[i];
                h.Word(uint32_t(p.x));
                h.Word(uint32_t(p.y));
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
        };
        // The points from this piece's first join through the first point of the next one.
        int l0 = ol.leftMarks[size_t(first)], l1 = std::min(ol.leftMarks[size_t(last)], nLeft - 1);
        take(nStart + l0, nStart + l1);
        if (nRight > 0) {
            int r0 = ol.rightMarks[size_t(first)], r1 = std::min(ol.rightMarks[size_t(last)], nRight - 1);
            int base = nStart + nLeft + nEnd;
            take(base + (nRight - 1 - r1), base + (nRight - 1 - r0));
        }
        if (first == 0 && nStart > 0) take(0, nStart - 1);
        if (last == kept && nEnd > 0) take(nStart + nLeft, nStart + nLeft + nEnd - 1);
        Piece p = proto;
        p.outline = true;
        p.sub = sub++;
        p.key.sub = p.sub;
        h.Word(o.outlineColor);
        h.Word(uint32_t(p.key.layer));
        h.Word(uint32_t(p.key.order));
        h.U64(p.key.serial);
        p.hash = h.h;
        RectInt box{minX >> 8, minY >> 8, (maxX >> 8) + 1 - (minX >> 8), (maxY >> 8) + 1 - (minY >> 8)};
        p.box = IntersectRect(box, cs.viewport);
        if (!p.box.Empty()) out.push_back(p);
    }
}

void PieceBuilder::SourcePieces(DrawSource& src, OwnerCache& o, Camera* cam, int tw, int th,
                                const RectInt& limit, const Mapping* mapping, std::vector<Piece>& out) {
    context.Reset(cam, tw, th);
    if (mapping) context.SetWorldMapping(mapping->ax, mapping->bx, mapping->ay, mapping->by);
    src.CollectDrawItems(context);
    o.vertices.clear();
    o.indices.clear();
    o.keepTexture.reset();
    const auto& items = context.Items();
    const auto& verts = context.Vertices();
    const auto& idx = context.Indices();
    for (size_t n = 0; n < items.size(); ++n) {
        const auto& item = items[n];
        const Texture* tex =
            item.state.texture && item.state.texture->width() > 0 ? item.state.texture : nullptr;
        int base = int(o.vertices.size());
        for (int i = 0; i < item.vertexCount; ++i) {
            const DrawVertex& v = verts[size_t(item.firstVertex + i)];
            RasterVertex rv;
            rv.x = v.position.x;
            rv.y = v.position.y;
            rv.color = ToColor32Clamped(v.color);
            if (tex) {
                rv.u = Mathf::Clamp01(v.uv.x);
                rv.v = Mathf::Clamp01(v.uv.y);
            }
            o.vertices.push_back(rv);
        }
        int first = int(o.indices.size());
        int level = AppendTriangles(
            o, std::span<const int>(idx.data() + item.firstIndex, size_t(item.indexCount)), base, tex);
        Piece proto;
        proto.texture = tex;
        proto.mipLevel = level;
        proto.clipped = item.state.clipped;
        proto.clip = item.state.clip;
        proto.layer = item.state.layer;
        proto.sub = item.state.key ? item.state.key : (uint64_t(n) | (1ull << 63));
        proto.key = {SortingLayer::GetLayerValueFromID(item.state.sortingLayerID), item.state.sortingOrder,
                     src.DrawSerial(), uint64_t(n)};
        proto.imageRect = tex && IsImageRect(o, first);
        size_t before = out.size();
        MakePieces(o, first, int(o.indices.size()), proto, limit, out, false);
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

} // namespace Korvane::Engine::detail
