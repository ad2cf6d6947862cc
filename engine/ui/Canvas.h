// Canvas: the root of a UI tree. Everything below it with a RectTransform is laid out in its
// rectangle, drawn by it and hit by pointer raycasts through it.
//
// Render modes:
//   ScreenSpaceOverlay  covers the screen, drawn over every camera; one canvas unit is one pixel
//                       divided by the scale factor, and world positions below it are screen
//                       pixels (bottom-left origin).
//   ScreenSpaceCamera   covers the view of `worldCamera` and is drawn by that camera, so sprites
//                       and UI under it share one world; the camera can be replaced at any time.
//                       Without a (live) camera it behaves as an overlay.
//   WorldSpace          placed and sized like any scene object (its Transform and sizeDelta are
//                       left alone); drawn by the cameras that see its layer, hit through
//                       `worldCamera` or the main camera.
// For the two screen modes the canvas drives its own RectTransform and Transform every frame from
// the screen (or camera) size and the CanvasScaler on the same object.
//
// Drawing: a root canvas is a DrawSource of the render system; each frame it redoes its layout
// where something changed and hands over its graphics as draw items (the render system redraws
// only what changed, so a still UI costs no drawing). Graphics are drawn in hierarchy order.
//
// Order between canvases (drawing and raycasts alike): overlays above everything cameras draw;
// camera canvases by camera depth; then sorting layer, sortingOrder (higher on top) and, last,
// creation order. A camera canvas sorts with its camera's sprites by sorting layer and order.
// A Canvas below another Canvas is part of its root's tree; its own settings are not used.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasWalk.h"

namespace Korvane::Engine {
class Camera;
}

namespace Korvane::Engine::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas final : public Behaviour, public DrawSource {
    KORVANE_COMPONENT(Canvas)
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    // Distance of a camera canvas in front of its camera along the view direction.
    float planeDistance = 100;
    int sortingLayerID = 0;
    int sortingOrder = 0;

    std::string sortingLayerName() const;
    // An unknown name logs a warning and keeps the current layer.
    void SetSortingLayerName(const std::string& layerName);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The scale factor of the CanvasScaler on this object (1 without one).
    float scaleFactor() const;
    // The camera that draws this canvas and turns screen points into its world: null for an
    // overlay (and for a camera canvas without a live camera).
    Camera* eventCamera() const;
    // Overlay or camera mode without a live camera.
    bool IsOverlay() const;

    // Screen pixel (bottom-left origin) to a world point on the canvas plane; false when the
    // canvas cannot be reached through the screen (no camera for a world canvas).
    bool ScreenToWorld(Vector2 screen, Vector3& world) const;
    Vector2 WorldToScreen(const Vector3& world) const;

    // Engine: follow the screen or camera (screen modes). Called by the UI's frame pass.
    void UpdateRootPlacement();
    // The UI's frame pass, now: every root canvas follows the screen, then its layout is redone
    // where something changed (LayoutRebuilder).
    static void ForceUpdateCanvases();

    // Root canvases that are active and enabled, in creation order.
    static std::vector<Canvas*> ActiveRootCanvases();

    // DrawSource
    DrawSpace drawSpace() const override;
    Camera* drawCamera() const override { return eventCamera(); }
    int drawLayer() const override;
    void CollectDrawItems(DrawContext& context) override;
    void BeginPass(uint64_t pass) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The graphics in drawing order, worked out once per render pass (a world canvas is drawn
    // by every camera and cache level that sees it).
    uint64_t itemsPass = 0;
    std::vector<CanvasItem> passItems;
    uint64_t layoutPass = 0; // laid out at the start of this render pass
    void UpdateLayout();
};

} // namespace Korvane::Engine::UI
