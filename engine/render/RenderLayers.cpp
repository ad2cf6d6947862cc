/*
 * Keeps groups of pieces as ready-made pictures, so that a group that merely moves is copied
 * instead of drawn again. For each camera, Begin selects its state, Add gathers the frame's pieces
 * by layer, and End compares each layer with the shapes its picture was made from, composes what
 * is missing and hands back one picture piece per layer, or the pieces themselves when the layer
 * is too large. EndFrame then drops the cameras that were not begun in that frame. Cameras
 * beginning in the same frame share one composing budget, which only layers out of view draw on.
 */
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
// A limit on area, not on sides: at four bytes a pixel it is 64 MiB, so a strip of 1000 x 16000
// still gets a picture while 5000 x 5000 does not.
constexpr int64_t kLargestLayerPixels = int64_t(4096) * 4096;

RectInt VertexBounds(const std::vector<RasterVertex>& vertices) {
    if (vertices.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const RasterVertex& v : vertices) {
        x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
    }
    // The negated comparisons also catch coordinates that are all NaN, since min and max then
    // leave the starting values in place. The empty result makes Restart mark the layer as too
    // large.
    if (!(x1 >= x0) || !(y1 >= y0) || x1 - x0 > 1e6f || y1 - y0 > 1e6f) return {};
    // One spare pixel on every side: x from 0.2 to 9.5 gives -1 to 11, a width of 12.
    int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
    int ix1 = int(std::ceil(x1)) + 1, iy1 = int(std::ceil(y1)) + 1;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}

} // namespace

void CopyLayer(Bitmap& dest, const RectInt& clip, const Bitmap& source, int x, int y) {
    // Clipping against the source's placed rectangle as well as the destination keeps both row
    // pointers below in range, also when x or y is negative.
    RectInt r = IntersectRect(IntersectRect(clip, {x, y, source.width, source.height}),
                              {0, 0, dest.width, dest.height});
    for (int row = r.y; row < r.yMax(); ++row) {
        const uint32_t* s = source.Row(row - y) + (r.x - x);
        uint32_t* d = dest.Row(row) + r.x;
        for (int i = 0; i < r.width; ++i) {
            const uint32_t p = s[i];
            const uint32_t a = p >> 24;
            // Opaque pixels replace and all-zero pixels are passed by, so only the rest pay for
            // blending. A pixel with zero alpha but some colour still goes through Over, because
            // premultiplied colour adds to what is there.
            if (a == 255)
                d[i] = p;
            else if (a != 0 || p != 0)
                d[i] = Raster::Over(p, d[i]);
        }
    }
}

void RenderLayers::Begin(uint64_t cameraKey, const CameraState& cs, uint64_t frame) {
    // Must be tested before frameNumber is updated below; a second camera in the same frame goes
    // on with what the first one left.
    if (frame != frameNumber) budgetLeft = kBudgetPerFrame;
    current = &cameras[cameraKey];
    current->seenFrame = frame;
    state = cs;
    frameNumber = frame;
}

// Only pointers to the owner and the piece are kept, so both must stay where they are until End
// and the users of its list are done with them.
void RenderLayers::Add(const CachedLayer* layer, const OwnerCache& owner, const Piece& piece) {
    Layer& l = current->layers[layer->LayerKey()];
    // The first piece of a frame empties the member list of the frame before and fixes the layer's
    // position in target pixels; later pieces reuse it.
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

// Writes the layer's pieces relative to its position, so scrolling leaves the description
// unchanged. With the layer at 10.4 a vertex at 30.4 becomes 20; after a move to 13.7 the vertex
// at 33.7 is 20 again, up to float rounding.
void RenderLayers::Describe(const Layer& layer, std::vector<Shape>& shapes,
                            std::vector<RasterVertex>& vertices) const {
    shapes.clear();
    vertices.clear();
    const int rx = int(std::lround(layer.px)), ry = int(std::lround(layer.py));
    const OwnerCache* lastOutline = nullptr;
    for (const PieceRef& m : layer.members) {
        const Piece& p = *m.piece;
        const OwnerCache& o = *m.owner;
        if (p.outline && &o == lastOutline) continue; // the owner's outline is one shape
        Shape s;
        s.texture = p.texture;
        s.textureId = p.texture ? p.texture->id() : 0;
        s.textureVersion = p.texture ? p.texture->version() : 0;
        s.mipLevel = p.mipLevel;
        s.clipped = p.clipped;
        s.outline = p.outline;
        s.imageRect = p.imageRect;
        // Clips are whole pixels, so they are moved by the rounded position. A clip that stays put
        // while the layer scrolls gets different numbers here and makes Same fail.
        if (p.clipped) s.clip = {p.clip.x - rx, p.clip.y - ry, p.clip.width, p.clip.height};
        s.firstVertex = int(vertices.size());
        auto add = [&](RasterVertex v) {
            v.x -= layer.px;
            v.y -= layer.py;
            vertices.push_back(v);
        };
        if (p.outline) {
            lastOutline = &o;
            s.outlineColor = o.outlineColor;
            for (const PointFx& q : o.outline) {
                RasterVertex v;
                v.x = float(q.x) / 256.0f;
                v.y = float(q.y) / 256.0f;
                add(v);
            }
        } else if (p.imageRect) {
            for (int k = 0; k < 4; ++k)
                add(o.vertices[size_t(ImageRectCorner(o.indices, p, k))]);
        } else {
            for (int i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i)
                add(o.vertices[size_t(o.indices[size_t(i)])]);
        }
        s.vertexCount = int(vertices.size()) - s.firstVertex;
        shapes.push_back(s);
    }
}

// The same picture: the shapes in the same order with the same textures, colours and texture
// coordinates, and positions within the tolerance. Sort keys are left out: only the order among
// the layer's own pieces shows, and it is the order of the list.
bool RenderLayers::Same(const std::vector<Shape>& a, const std::vector<RasterVertex>& va,
                        const std::vector<Shape>& b, const std::vector<RasterVertex>& vb) {
    // Equal counts here make the indexing of the second lists below valid.
    if (a.size() != b.size() || va.size() != vb.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Shape& x = a[i];
        const Shape& y = b[i];
        if (x.textureId != y.textureId || x.textureVersion != y.textureVersion || x.mipLevel != y.mipLevel ||
            x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)) || x.outline != y.outline ||
            x.imageRect != y.imageRect || x.outlineColor != y.outlineColor || x.vertexCount != y.vertexCount)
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

// Starts the picture over from transparent, which Compose needs because it draws on top of what
// earlier calls left. A layer that is too large gets no pixels and stays incomplete.
void RenderLayers::Restart(Layer& layer) {
    layer.drawn = 0;
    layer.complete = false;
    layer.box = VertexBounds(layer.vertices);
    layer.tooLarge = layer.box.Empty() || int64_t(layer.box.width) * layer.box.height > kLargestLayerPixels;
    if (layer.tooLarge) return;
    layer.pixels.Resize(layer.box.width, layer.box.height);
    std::fill(layer.pixels.pixels.begin(), layer.pixels.pixels.end(), 0u);
}

// Draws the next shapes in order, from layer.drawn on, until the budget is used up, and returns
// what remains. The shape that exhausts the budget is still drawn, so any positive budget makes
// progress: with 1000 left, a 40 x 30 shape costs 41 * 31 = 1271, is drawn, and 0 is returned.
// kWhole draws everything left and is returned unchanged.
int64_t RenderLayers::Compose(Layer& layer, const DrawFn& draw, int64_t budget) {
    const RectInt& box = layer.box;
    // Layer coordinates: the target's, moved so that the layer's rounded position is the origin.
    const size_t first = layer.drawn;
    const bool whole = budget == kWhole;
    size_t end = first;
    while (end < layer.shapes.size() && (whole || budget > 0)) {
        const Shape& s = layer.shapes[end++];
        if (whole) continue;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int i = s.firstVertex; i < s.firstVertex + s.vertexCount; ++i) {
            const RasterVertex& v = layer.vertices[size_t(i)];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        const double area = x1 >= x0 && y1 >= y0 ? double(x1 - x0 + 1) * double(y1 - y0 + 1) : 1.0;
        // Capped at the picture's area, since a shape cannot fill more than that.
        budget -= int64_t(std::min(area, double(box.width) * box.height));
    }
    const size_t n = end - first;
    // Both arrays get their size before the loop, as composeRefs holds pointers into them. The
    // owners only grow in number, so their vectors are reused from call to call.
    if (composeOwners.size() < n) composeOwners.resize(n);
    composePieces.assign(n, Piece{});
    composeRefs.clear();
    for (size_t k = 0; k < n; ++k) {
        const Shape& s = layer.shapes[first + k];
        OwnerCache& o = composeOwners[k];
        Piece& p = composePieces[k];
        const RasterVertex* v = layer.vertices.data() + s.firstVertex;
        o.vertices.assign(v, v + s.vertexCount);
        o.indices.clear();
        o.outline.clear();
        p.key.sub = k; // drawn in the layer's order
        p.texture = s.texture;
        p.mipLevel = s.mipLevel;
        p.clipped = s.clipped;
        p.clip = s.clip;
        p.outline = s.outline;
        p.imageRect = s.imageRect;
        if (s.outline) {
            for (const RasterVertex& q : o.vertices)
                o.outline.push_back(Raster::ToFixed(q.x, q.y));
            o.outlineBox = Raster::PolygonBox(o.outline.data(), int(o.outline.size()));
            o.outlineColor = s.outlineColor;
        } else if (s.imageRect && s.vertexCount == 4) {
            o.indices = {0, 1, 2, 0, 2, 3}; // as ImageRectCorner reads them
            p.indexCount = 6;
        } else {
            for (int i = 0; i < s.vertexCount; ++i)
                o.indices.push_back(i);
            p.indexCount = s.vertexCount;
        }
        composeRefs.push_back({&o, &p});
    }
    // The box is both the clip and the origin: bitmap pixel (0, 0) holds layer position (box.x,
    // box.y), which is often negative.
    if (!composeRefs.empty()) draw(layer.pixels, composeRefs, box, box.x, box.y);
    layer.drawn = end;
    layer.complete = layer.drawn >= layer.shapes.size();
    return whole ? kWhole : std::max<int64_t>(0, budget);
}

// Needs Begin for this camera first. Appends to the list and returns how many pictures were
// finished in this call; with full set, no damage is recorded.
int RenderLayers::End(DamageTracker& damage, bool full, const DrawFn& draw, std::vector<PieceRef>& list) {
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
            // True only in the first frame without the layer, so its key is queued once and the
            // queue runs from longest to shortest out of sight. This relies on frame numbers
            // rising by one.
            if (l.seenFrame + 1 == frameNumber) unseen.push_back(it->first);
            ++it;
            continue;
        }
        // Has to come before Describe, because Same compares shapes by position in the list;
        // pieces with equal keys keep the order they were added in.
        std::stable_sort(l.members.begin(), l.members.end(),
                         [](const PieceRef& a, const PieceRef& b) { return a.piece->key < b.piece->key; });
        Describe(l, scratchShapes, scratchVertices);
        const int rx = int(std::lround(l.px)), ry = int(std::lround(l.py));
        const bool same = l.started && Same(l.shapes, l.vertices, scratchShapes, scratchVertices);
        // Taken before Compose sets complete, so a picture finished in this frame still counts as
        // changed and is damaged below.
        const bool changed = !same || !l.complete;
        // The stored shapes are replaced only on a mismatch, so drift is measured from what was
        // drawn: a piece off by 0.3 pixel keeps the picture, and at 0.6 it is redrawn, however
        // small each step was.
        if (!same) {
            l.shapes.swap(scratchShapes);
            l.vertices.swap(scratchVertices);
            l.started = true;
            Restart(l);
        } else {
            for (size_t i = 0; i < l.shapes.size(); ++i)
                l.shapes[i].texture = scratchShapes[i].texture; // this frame's pointers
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
                Compose(l, draw, kWhole);
            else
                budgetLeft = Compose(l, draw, budgetLeft);
            if (l.complete) ++composedNow;
        }
        // Only a layer out of view can get here, as kWhole always completes; it goes on from
        // layer.drawn in a later frame.
        if (!l.complete) {
            if (!full && l.placed) damage.Add(l.onTarget);
            l.placed = false;
            ++it;
            continue;
        }
        // A moved picture damages both the place it left and the one it takes. A move from 10.1 to
        // 10.4 rounds to 10 both times and damages nothing.
        if (!full && (changed || !l.placed || !(now == l.onTarget))) {
            if (l.placed) damage.Add(l.onTarget);
            damage.Add(now);
        }
        l.placed = true;
        l.onTarget = now;
        l.piece = Piece{};
        // The whole picture sorts where its first piece would, so a piece from elsewhere cannot
        // come between the layer's own.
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

// Call after all cameras of the frame are finished: erasing a camera frees its pictures, and the
// current camera may be among those erased, so Begin must come before the next Add or End.
void RenderLayers::EndFrame(uint64_t frame) {
    for (auto it = cameras.begin(); it != cameras.end();) {
        if (it->second.seenFrame != frame)
            it = cameras.erase(it);
        else
            ++it;
    }
}

} // namespace Korvane::Engine::detail
