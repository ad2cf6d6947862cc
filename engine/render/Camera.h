// Camera: an orthographic view of the scene onto the screen or a RenderTexture.
//
// - orthographicSize is half the view height in world units; the view width is
//   2 * orthographicSize * aspect. aspect follows the viewport's pixel shape unless set.
// - rect is the viewport within the target, normalised, bottom-left origin (0,0,1,1 = all);
//   pixelRect() is the same in target pixels, bottom-left origin.
// - scissorRect (normalised like rect, in target terms) limits what the camera draws and clears
//   to where it meets the viewport; the view, its mapping and the screen <-> world conversions
//   follow rect alone. A view move then redraws only the scissored part (e.g. the free middle
//   under a still UI). drawnPixelRect() is the drawn part in target pixels.
// - Screen points are target pixels with a bottom-left origin, like Input.mousePosition; their z
//   is the distance in front of the camera (world z = camera z + screen z).
// - Cameras draw in increasing depth (ties: the camera created first draws first); cameras with
//   a targetTexture draw before all screen cameras, so the screen can show what they drew.
// - clearFlags: SolidColor fills the viewport with backgroundColor first; Depth and Nothing keep
//   what lies below (earlier cameras; black on the screen, transparent in a RenderTexture).
// - Only renderers whose object's layer is in cullingMask are drawn.
// - pictureCache: when enabled, the camera composes its scene renderers and world-space draw
//   sources within worldRect into a cache, kept up to date by damage tracking in that space, and
//   shows it with one scaled copy. The cache has levels at pixelsPerUnit (set it for the closest
//   zoom), half that and smallPixelsPerUnit (the usual zoom); a view shows the level it
//   magnifies by at most 1.2. Levels are tiled, and only the tiles a view shows are composed
//   (when first shown); tiles not shown are let go beyond budgetMiB. Panning and zooming over
//   composed tiles cost that copy, whatever has been drawn. Camera-space draw sources (a UI
//   canvas on this camera) are drawn over the copy; outside worldRect the viewport shows the
//   clear.
// - pictureSource: a camera (without a cache of its own) that shows another camera's picture
//   cache instead of drawing the scene: its viewport is a copy of the source's cache at the
//   level its own zoom needs, and a change in the cache redraws what it shows of it (a
//   magnifier). It draws the scene itself while the source is missing, disabled or uncached.
// The camera's rotation is not used: views are axis-aligned.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

struct CameraPictureCache {
    bool enabled = false;
    Rect worldRect;            // x, y = bottom-left, world units
    float pixelsPerUnit = 100; // sharpest level; at most 4096 pixels a side
    // Resolution of a level for the usual zoom (it shows there exactly as drawn directly); 0 = none.
    float smallPixelsPerUnit = 0;
    float budgetMiB = 32; // tiles not shown are let go beyond this
    bool operator==(const CameraPictureCache&) const = default;
};

class Camera : public Behaviour {
    KORVANE_COMPONENT(Camera)
  public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    bool orthographic = true; // perspective views are not supported; drawn as orthographic
    float orthographicSize = 5;
    float depth = 0;
    uint32_t cullingMask = 0xffffffffu;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    std::shared_ptr<RenderTexture> targetTexture;
    Rect rect{0, 0, 1, 1};
    Rect scissorRect{0, 0, 1, 1};
    CameraPictureCache pictureCache;
    Ref<Camera> pictureSource;

    float aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0; }

    // Size of the target in pixels (the screen, or targetTexture).
    int TargetWidth() const;
    int TargetHeight() const;
    // Viewport in target pixels, bottom-left origin, rounded to whole pixels.
    Rect pixelRect() const;
    // The part of pixelRect() inside scissorRect, whole pixels; empty when they do not meet.
    Rect drawnPixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    // Screen pixels per world unit, vertically (and horizontally unless aspect is overridden).
    float PixelsPerUnit() const;
    // Visible world rectangle (x, y = bottom-left).
    Rect WorldView() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    uint64_t CreationSerial() const { return serial; }

    // First enabled camera on an active object tagged "MainCamera" (earliest created), or null.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Unregister();
    float aspectOverride = 0;
    uint64_t serial;
    bool registered = false;
};

} // namespace Korvane::Engine
