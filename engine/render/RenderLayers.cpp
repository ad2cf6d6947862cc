#include "engine/render/RenderLayers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CachedLayer.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine::detail {

namespace {

// Pieces that move less than this against the layer keep its picture: more than the rounding of
// positions far along a scrolled strip (up to about 0.15 pixel seen), less than shows.
constexpr float kTolerance = 0.4f;
constexpr int64_t kLargestLayerPixels = int64_t(4096) * 4096;

RectInt VertexBounds(const std::vector<RasterVertex>& vertices) {
    if (vertices.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const RasterVertex& v : vertices) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    if (!(x1 >= x0) || !(y1 >= y0) || x1 - x0 > 1e6f || y1 - y0 > 1e6f) return {};
    int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
    int ix1 = int(std::ceil(x1)) + 1, iy1 = int(std::ceil(y1)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

} // namespace

void CopyLayer(Bitmap& dest, const RectInt& clip, const Bitmap& source, int x, int y) {
    RectInt r = IntersectRect(IntersectRect(clip, {x, y, source.width, source.height}),
                              {0, 0, dest.width, dest.height});
    for (int row = r.y; row < r.yMax(); ++row) {
        const uint32_t* s = source.Row(row - y) + (r.x - x);
        uint32_t* d = dest.Row(row) + r.x;
        for (int i = 0; i < r.width; ++i) {
            const uint32_t p = s[i];
            const uint32_t a = p >> 24;
            if (a == 255)
                d[i] = p;
            else if (a != 0 || p != 0)
                d[i] = Raster::Over(p, d[i]);
        }
    }
}

void RenderLayers::Begin(uint64_t cameraKey, const CameraState& cs, uint64_t frame) {
    if (frame != frameNumber) budgetLeft = kBudgetPerFrame;
    current = &cameras[cameraKey];
    current->seenFrame = frame;
    state = cs;
    frameNumber = frame;
}

void RenderLayers::Add(const CachedLayer* layer, const OwnerCache& owner, const Piece& piece) {
    Layer& l = current->layers[layer->LayerKey()];
    if (l.seenFrame != frameNumber) {
        l.seenFrame = frameNumber;
        l.members.clear();
        const Vector3 p = layer->transform()->position();
        RasterVertex v;
        state.mapping.Map(p.x, p.y, v);
        l.px = v.x;
        l.py = v.y;
    }
    l.members.push_back({&owner, &piece});
}

void RenderLayers::Describe(const Layer& layer, std::vector<Shape>& shapes,
                            std::vector<RasterVertex>& vertices) const {
    shapes.clear();
    vertices.clear();
    const int rx = int(std::lround(layer.px)), ry = int(std::lround(layer.py));
    for (const PieceRef& m : layer.members) {
        const Piece& p = *m.piece;
        Shape s;
        s.key = p.key;
        s.texture = p.texture;
        s.textureId = p.texture ? p.texture->id() : 0;
        s.textureVersion = p.texture ? p.texture->version() : 0;
        s.mipLevel = p.mipLevel;
        s.clipped = p.clipped;
        if (p.clipped) s.clip = {p.clip.x - rx, p.clip.y - ry, p.clip.width, p.clip.height};
        s.firstVertex = int(vertices.size());
        s.vertexCount = p.indexCount;
        for (int i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) {
            RasterVertex v = m.owner->vertices[size_t(m.owner->indices[size_t(i)])];
            v.x -= layer.px;
            v.y -= layer.py;
            vertices.push_back(v);
        }
        shapes.push_back(s);
    }
}

// The same picture: the pieces in the same order with the same textures, colours and texture
// coordinates, and positions within the tolerance. Sort keys are left out: only the order among
// the layer's own pieces shows, and it is the order of the list.
bool RenderLayers::Same(const std::vector<Shape>& a, const std::vector<RasterVertex>& va,
                        const std::vector<Shape>& b, const std::vector<RasterVertex>& vb) {
    if (a.size() != b.size() || va.size() != vb.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Shape& x = a[i];
        const Shape& y = b[i];
        if (x.textureId != y.textureId || x.textureVersion != y.textureVersion || x.mipLevel != y.mipLevel ||
            x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)) || x.vertexCount != y.vertexCount)
            return false;
    }
    for (size_t i = 0; i < va.size(); ++i) {
        const RasterVertex& x = va[i];
        const RasterVertex& y = vb[i];
        if (x.color.r != y.color.r || x.color.g != y.color.g || x.color.b != y.color.b ||
            x.color.a != y.color.a || x.u != y.u || x.v != y.v || std::fabs(x.x - y.x) > kTolerance ||
            std::fabs(x.y - y.y) > kTolerance)
            return false;
    }
    return true;
}

void RenderLayers::Restart(Layer& layer) {
    layer.drawn = 0;
    layer.complete = false;
    layer.box = VertexBounds(layer.vertices);
    layer.tooLarge = layer.box.Empty() || int64_t(layer.box.width) * layer.box.height > kLargestLayerPixels;
    if (layer.tooLarge) return;
    layer.pixels.Resize(layer.box.width, layer.box.height);
    std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), 0u);
}

int64_t RenderLayers::Compose(Layer& layer, TextureCache& textures, int64_t budget) {
    const RectInt& box = layer.box;
    const RectInt all{0, 0, box.width, box.height};
    while (layer.drawn < layer.shapes.size() && (budget > 0 || budget == kWhole)) {
        const Shape& s = layer.shapes[layer.drawn++];
        RasterVertex* v = layer.vertices.data() + s.firstVertex;
        // Picture pixels: relative to the layer's position, less the picture's corner.
        scratchVertices.assign(v, v + s.vertexCount);
        for (RasterVertex& p : scratchVertices) {
            p.x -= float(box.x);
            p.y -= float(box.y);
        }
        if (int(sequence.size()) < s.vertexCount) {
            int n = int(sequence.size());
            sequence.resize(size_t(s.vertexCount));
            for (; n < s.vertexCount; ++n)
                sequence[size_t(n)] = n;
        }
        RectInt clip = IntersectRect(all, VertexBounds(scratchVertices));
        if (s.clipped)
            clip = IntersectRect(clip, {s.clip.x - box.x, s.clip.y - box.y, s.clip.width, s.clip.height});
        if (clip.Empty()) continue;
        if (budget != kWhole) budget -= int64_t(clip.width) * clip.height;
        TextureView view;
        if (s.texture) {
            view.bitmap = textures.Pixels(*s.texture, s.mipLevel);
            view.bilinear = s.texture->filterMode != FilterMode::Point;
            if (!view.bitmap) continue;
        }
        Raster::DrawTriangles(layer.pixels, clip, scratchVertices.data(), sequence.data(), s.vertexCount,
                              s.texture ? &view : nullptr);
    }
    layer.complete = layer.drawn >= layer.shapes.size();
    return budget;
}

int RenderLayers::End(DamageTracker& damage, bool full, TextureCache& textures, std::vector<PieceRef>& list) {
    int composedNow = 0;
    auto& layers = current->layers;
    auto& unseen = current->unseen;
    for (auto it = layers.begin(); it != layers.end();) {
        Layer& l = it->second;
        if (l.seenFrame != frameNumber) {
            // Gone from view (a page whose items were switched off): its picture is kept a while,
            // so showing it again costs nothing when nothing in it changed.
            if (!full && l.placed) damage.Add(l.onTarget);
            l.placed = false;
            if (l.seenFrame + 1 == frameNumber) unseen.push_back(it->first);
            ++it;
            continue;
        }
        std::stable_sort(l.members.begin(), l.members.end(),
                         [](const PieceRef& a, const PieceRef& b) { return a.piece->key < b.piece->key; });
        Describe(l, scratchShapes, scratchVertices);
        const int rx = int(std::lround(l.px)), ry = int(std::lround(l.py));
        const bool same = l.started && Same(l.shapes, l.vertices, scratchShapes, scratchVertices);
        const bool changed = !same || !l.complete;
        if (!same) {
            l.shapes.swap(scratchShapes);
            l.vertices.swap(scratchVertices);
            l.started = true;
            Restart(l);
        }
        if (l.tooLarge) {
            // Too large (or empty): its pieces are drawn as they are.
            if (!full && l.placed) damage.Add(l.onTarget);
            l.placed = false;
            for (const PieceRef& m : l.members)
                list.push_back(m);
            ++it;
            continue;
        }
        const RectInt now{rx + l.box.x, ry + l.box.y, l.box.width, l.box.height};
        if (!l.complete) {
            // In view it is needed whole now; out of view it is drawn a little each frame.
            const bool inView = RectsOverlap(now, state.viewport);
            if (inView)
                Compose(l, textures, kWhole);
            else
                budgetLeft = std::max<int64_t>(0, Compose(l, textures, budgetLeft));
            if (l.complete) ++composedNow;
        }
        if (!l.complete) {
            if (!full && l.placed) damage.Add(l.onTarget);
            l.placed = false;
            ++it;
            continue;
        }
        if (!full && (changed || !l.placed || !(now == l.onTarget))) {
            if (l.placed) damage.Add(l.onTarget);
            damage.Add(now);
        }
        l.placed = true;
        l.onTarget = now;
        l.piece = Piece{};
        l.piece.key = l.members.front().piece->key;
        l.piece.box = now;
        l.piece.layerPixels = &l.pixels;
        list.push_back({&l.owner, &l.piece});
        ++it;
    }
    // The oldest pictures kept out of sight go first.
    unseen.erase(std::remove_if(unseen.begin(), unseen.end(),
                                [&](uint64_t key) {
                                    auto found = layers.find(key);
                                    return found == layers.end() || found->second.seenFrame == frameNumber;
                                }),
                 unseen.end());
    while (unseen.size() > kKeptOutOfSight) {
        layers.erase(unseen.front());
        unseen.erase(unseen.begin());
    }
    return composedNow;
}

void RenderLayers::EndFrame(uint64_t frame) {
    for (auto it = cameras.begin(); it != cameras.end();) {
        if (it->second.seenFrame != frame)
            it = cameras.erase(it);
        else
            ++it;
    }
}

} // namespace Korvane::Engine::detail
