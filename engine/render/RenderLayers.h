// RenderLayers (internal to the render system): the pictures of cached layers (CachedLayer.h),
// per camera. Each frame a camera hands over the pieces that belong to a layer; the layer keeps
// its picture while those pieces, taken relative to the layer's own pixel position, are the same
// as when it was composed (positions within 1/64 pixel, everything else exactly), composes again
// otherwise, marks the target's damage when its picture moved or changed, and gives the camera one
// piece: a copy of its picture at its position rounded to whole pixels. A layer out of view is
// drawn a few pieces a frame (within a small budget of pixels), and shows once it is whole. The
// pictures of a few layers that went out of sight (their pieces switched off) are kept, so a
// page shown again is not composed again.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/render/DamageTracker.h"
#include "engine/render/RenderPieces.h"

namespace Korvane::Engine {
class CachedLayer;
}

namespace Korvane::Engine::detail {

struct PieceRef {
    const OwnerCache* owner;
    const Piece* piece;
};

// Source-over copy of `source` placed with its top-left pixel at (x, y), within `clip`.
void CopyLayer(Bitmap& dest, const RectInt& clip, const Bitmap& source, int x, int y);

class RenderLayers {
  public:
    // A viewport that takes in every piece: a layer's pieces are kept wherever they lie, so a
    // layer outside the view is whole when it comes into view.
    static RectInt Unlimited() { return {-(1 << 24), -(1 << 24), 1 << 25, 1 << 25}; }

    // One camera's pieces into one target; `frame` counts the render system's frames.
    void Begin(uint64_t cameraKey, const CameraState& cs, uint64_t frame);
    void Add(const CachedLayer* layer, const OwnerCache& owner, const Piece& piece);
    // How pieces are drawn: into `bitmap`, which holds the target from (originX, originY), within
    // `clip` (target pixels). The render system's own drawing, so a layer looks as drawn directly.
    using DrawFn = std::function<void(Bitmap& bitmap, std::vector<PieceRef>& pieces, const RectInt& clip,
                                      int originX, int originY)>;
    // Composes what changed, marks `damage` (unless the target is drawn whole) and appends one
    // piece per layer to `list`. Returns the number of layers composed.
    int End(DamageTracker& damage, bool full, const DrawFn& draw, std::vector<PieceRef>& list);
    // Forgets the layers of cameras that drew nothing into a layer this frame.
    void EndFrame(uint64_t frame);

  private:
    // One piece as the layer sees it: relative to the layer's position. A line drawn from its
    // outline is one shape (its outline points as vertices, colour in the first), whatever its pieces.
    struct Shape {
        uint64_t textureId = 0, textureVersion = 0;
        const Texture* texture = nullptr; // this frame's only
        int mipLevel = 0;
        bool clipped = false;
        bool outline = false, imageRect = false;
        uint32_t outlineColor = 0;
        RectInt clip; // relative to the layer's rounded position
        int firstVertex = 0, vertexCount = 0;
    };
    struct Layer {
        uint64_t seenFrame = 0;
        float px = 0, py = 0; // the layer's pixel position this frame
        std::vector<PieceRef> members;
        // What the picture shows (or is being drawn to show): the pieces relative to (px, py).
        bool started = false;
        std::vector<Shape> shapes;
        std::vector<RasterVertex> vertices;
        // The picture: pixel (0, 0) = rounded position + (box.x, box.y); `drawn` of `shapes` are in.
        RectInt box;
        Bitmap pixels;
        size_t drawn = 0;
        bool complete = false;
        bool tooLarge = false;
        bool placed = false;
        RectInt onTarget;
        OwnerCache owner; // empty: the piece draws from `pixels`
        Piece piece;
    };
    struct CameraLayers {
        uint64_t seenFrame = 0;
        std::unordered_map<uint64_t, Layer> layers;
        std::vector<uint64_t> unseen; // layers out of sight, oldest first
    };
    // Pictures of layers that drew nothing lately, kept per camera.
    static constexpr size_t kKeptOutOfSight = 4;

    void Describe(const Layer& layer, std::vector<Shape>& shapes, std::vector<RasterVertex>& vertices) const;
    static bool Same(const std::vector<Shape>& a, const std::vector<RasterVertex>& va,
                     const std::vector<Shape>& b, const std::vector<RasterVertex>& vb);
    void Restart(Layer& layer);
    // Draws the layer's next shapes into its picture until `budget` pixels are drawn (kWhole: all);
    // returns the budget left.
    int64_t Compose(Layer& layer, const DrawFn& draw, int64_t budget);
    static constexpr int64_t kWhole = -1;
    // Pixels a frame may spend on layers out of view (about a millisecond).
    static constexpr int64_t kBudgetPerFrame = 30000;
    int64_t budgetLeft = kBudgetPerFrame;

    std::unordered_map<uint64_t, CameraLayers> cameras;
    CameraLayers* current = nullptr;
    CameraState state;
    uint64_t frameNumber = 0;
    std::vector<Shape> scratchShapes;
    std::vector<RasterVertex> scratchVertices;
    // Composing: each shape as an owner of its own with one piece, in layer coordinates.
    std::vector<OwnerCache> composeOwners;
    std::vector<Piece> composePieces;
    std::vector<PieceRef> composeRefs;
};

} // namespace Korvane::Engine::detail
