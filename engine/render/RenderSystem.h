// RenderSystem: the engine system that draws every frame (Runtime's Render hook).
//
// A frame: every draw source begins the pass first (a canvas lays itself out, so what it moves
// counts as changed this frame); then picture caches, then RenderTexture cameras, then screen
// cameras, each in depth order; each camera clears its viewport per clearFlags and draws its
// renderers and camera-space draw sources in sorting order (a camera with a picture cache shows
// the cache with one scaled copy, then its camera-space sources); then overlay draw sources on
// the screen; then the changed boxes of the frame go to the device. All pixels are made by the
// engine's own rasteriser (Rasterizer.h) in memory, so they are the same on every machine and
// device.
//
// Damage tracking: the composed frame (and every RenderTexture) persists between frames. The
// system remembers, for every drawn piece, a hash and the pixel box it covered; each frame it
// redraws only the boxes of pieces that appeared, vanished or changed (a renderer moved, changed
// colour, order, sprite, geometry or visibility; a camera that changed anything redraws its whole
// viewport; a draw source item changed). Redrawing a box clips to it, clears it as the cameras
// would and draws every piece that touches it, in order, so the result is pixel-identical to a
// full redraw. An idle frame draws nothing and presents nothing new. SetForceFullRedraw(true)
// redraws everything every frame (tests, debugging).
//
// Change tracking: renderers log themselves when something they draw changes (RenderInternal.h),
// so a camera (or picture-cache level) whose state and view are as last frame looks only at the
// logged renderers; its owners and pieces persist. A changed camera, a changed material, texture
// or sorting layer table, or a forced full redraw visits every renderer. An idle frame visits none.
//
// Lines are cut into pieces of consecutive triangles, so a growing stroke redraws only its end.
// Whatever lies below a CachedLayer is composed into the layer's own picture (RenderLayers), and
// the camera draws that picture as one piece.
// The pieces live in RenderPieces, the box bookkeeping in DamageTracker, the texture copies the
// rasteriser samples in TextureCache.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace Korvane::Engine {

class RenderSystem final : public EngineSystem {
  public:
    // The device is the caller's and must outlive the system.
    explicit RenderSystem(GraphicsDevice* device);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    static RenderSystem* Current();

    void Render() override;

    void SetForceFullRedraw(bool value) { forceFullRedraw = value; }
    bool ForceFullRedraw() const { return forceFullRedraw; }
    // The next frame redraws everything (e.g. after the window was exposed).
    void InvalidateAll();

    struct FrameStats {
        int dirtyRects = 0;       // boxes redrawn, over all targets
        int64_t dirtyPixels = 0;  // their area
        int piecesDrawn = 0;      // draw calls issued for scene pieces and draw items
        int camerasDrawn = 0;     // cameras that redrew anything
        int renderersVisited = 0; // renderer looks over all cameras (0 when nothing changed)
        int layersComposed = 0;   // cached layers whose picture was made again
        bool presented = false;   // a changed frame went to the device
        int64_t cacheBytes = 0;   // picture-cache tiles held
    };
    const FrameStats& LastFrameStats() const { return stats; }

    // The composed screen frame as RGBA, row 0 at the top. Empty before the first frame.
    Image CaptureScreen();
    // What a camera last drew into the texture, RGBA, row 0 at the top.
    Image ReadRenderTexture(const RenderTexture& texture);

    GraphicsDevice* Device() const { return device; }

  private:
    struct Impl;
    GraphicsDevice* device;
    std::unique_ptr<Impl> impl;
    void Present(bool screenChanged);
    bool forceFullRedraw = false;
    FrameStats stats;
};

} // namespace Korvane::Engine
