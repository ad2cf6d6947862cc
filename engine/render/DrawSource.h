// DrawSource: how systems other than the scene renderers (the UI toolkit) put pictures on screen.
//
// A DrawSource is registered while it should draw (EnableDrawing / DisableDrawing, typically from
// its component's OnEnable / OnDisable). Every frame the render system asks it for draw items:
//   - DrawSpace::Overlay: once, onto the screen after every camera (screen-space overlay canvas);
//   - DrawSpace::Camera: once for camera(), drawn by that camera into its target and sorted with
//     the scene renderers (a camera-space canvas); without a live camera it acts as Overlay;
//   - DrawSpace::World: once for every camera whose cullingMask holds layer() (world-space
//     canvas); positions come from DrawContext::WorldToTarget.
//
// Items are triangles in target pixels, TOP-LEFT origin (y down, as SDL draws); DrawContext::
// FromBottomLeft converts the bottom-left pixels Input and Camera use. Colours are straight alpha
// and multiply the texture; a null texture draws plain vertex colour; UVs must lie in 0..1.
//
// Order: items sort by (sorting layer value, sortingOrder, source creation serial, submission
// index) — the same first keys as Renderer, so camera-space items interleave with sprites and
// lines. Overlay items sort the same way among themselves.
//
// Damage tracking: the system keeps, per item, a hash of everything that reaches the pixels
// (geometry, colours, texture id and texture version, clip, order, `version`) under the item's
// key. An item whose hash or bounds changed, that appeared or vanished, has its old and new
// areas redrawn. Give each item a stable `key` (e.g. the graphic's instance id; 0 = submission
// index) so an insertion does not dirty everything after it, and bump `version` when the pixels
// change in a way the rest does not show. Collect is called every frame and should be cheap.
//
// The texture pointer must stay alive until the frame is drawn (hold a shared_ptr to it). A
// RenderTexture may be drawn like any texture (a raw image showing a camera's picture); its
// version grows whenever its camera redraws, so the item is redrawn with it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace Korvane::Engine {

class Camera;
class CachedLayer;

enum class DrawSpace { Overlay = 0, Camera = 1, World = 2 };

struct DrawVertex {
    Vector2 position; // target pixels, top-left origin
    Color color = Color::white();
    Vector2 uv;
};

struct DrawItemState {
    const Texture* texture = nullptr;
    bool clipped = false;
    RectInt clip; // target pixels, top-left origin; used when `clipped`
    int sortingLayerID = 0;
    int32_t sortingOrder = 0;
    uint64_t key = 0;
    uint64_t version = 0;
    // The cached layer the item is composed into (CachedLayer.h), set by the UI for graphics
    // below one; valid for the current frame only.
    const CachedLayer* layer = nullptr;
};

class DrawContext {
  public:
    int TargetWidth() const { return targetWidth; }
    int TargetHeight() const { return targetHeight; }
    // The camera drawing (Camera and World spaces), null for Overlay.
    Camera* camera() const { return cam; }
    // World point -> target pixels, top-left origin (through camera(); identity-free for Overlay:
    // returns the point's x, y flipped as if it were bottom-left screen pixels).
    Vector2 WorldToTarget(const Vector3& world) const;
    // World points map through this instead of the camera (a camera composing into its picture
    // cache); cleared by Reset.
    void SetWorldMapping(float ax, float bx, float ay, float by);
    Vector2 FromBottomLeft(Vector2 p) const { return {p.x, float(targetHeight) - p.y}; }

    void AddTriangles(std::span<const DrawVertex> vertices, std::span<const int> indices,
                      const DrawItemState& state);
    // Axis-aligned quad; `dest` in target pixels top-left origin (x, y = top-left corner), `uv`
    // with x, y = the uv of dest's top-left corner.
    void AddQuad(const Rect& dest, const Rect& uv, const Color& color, const DrawItemState& state);

    // --- used by the render system ---
    struct Item {
        DrawItemState state;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
    };
    DrawContext(Camera* camera, int width, int height);
    void Reset(Camera* camera, int width, int height);
    // The render pass drawing: a new number for every frame a render system draws, the same for
    // all its targets (0 outside one). Nothing in the scene changes within a pass, so what a
    // source works out regardless of the target can be kept for the pass's other targets.
    uint64_t Pass() const { return pass; }
    void SetPass(uint64_t serial) { pass = serial; }
    const std::vector<Item>& Items() const { return items; }
    const std::vector<DrawVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }

  private:
    Camera* cam = nullptr;
    uint64_t pass = 0;
    bool mapped = false;
    float map[4] = {1, 0, -1, 0};
    int targetWidth = 0, targetHeight = 0;
    std::vector<Item> items;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices; // relative to the item's firstVertex
};

class DrawSource {
  public:
    DrawSource();
    DrawSource(const DrawSource& other); // a copy is a new, unregistered source
    DrawSource& operator=(const DrawSource&) { return *this; }
    virtual ~DrawSource();

    virtual DrawSpace drawSpace() const { return DrawSpace::Overlay; }
    // For DrawSpace::Camera.
    virtual Camera* drawCamera() const { return nullptr; }
    // For DrawSpace::World: the layer cameras cull by.
    virtual int drawLayer() const { return 0; }
    virtual void CollectDrawItems(DrawContext& context) = 0;
    // Once per render pass, before any renderer's changes are read: a source settles what it
    // places (a canvas its layout, which moves the sprites under it).
    virtual void BeginPass(uint64_t /*pass*/) {}

    void EnableDrawing();
    void DisableDrawing();
    bool IsDrawing() const { return registryIndex >= 0; }
    uint64_t DrawSerial() const { return serial; }

    static const std::vector<DrawSource*>& ActiveSources();

  private:
    uint64_t serial;
    int registryIndex = -1;
};

} // namespace Korvane::Engine
