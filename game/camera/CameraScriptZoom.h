// CameraScriptZoom: zooms the drawing camera in and out.
//
// Three inputs move one class-wide zoom target (`currentOrthographicSize`, the orthographic size
// the camera eases toward; smaller is closer): a two-finger pinch (0.01 size units per pixel of
// change in finger distance), the mouse wheel and the held zoom-in / zoom-out buttons. Pinch and
// wheel act only while the pointer is over the drawing area; the buttons work anywhere and pause
// the camera drag while held. After all updates the target is clamped into `cameraScope` and the
// camera's size eases toward it at `speed`. ResetZoom sends the target back to the size the camera
// had when the zoom started.
//
// The easing settles onto the target once what is left would move the view's edge by less than
// `settlePixels` on screen, so a zoom ends in a still picture instead of seconds of sub-pixel
// full-view redraws.
//
// The class-wide fields are the channel to CameraScriptDrag (which reads the target for its pan
// limits and the pinch flags for its touch handling, and clears `zoomStartedBefore`).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Camera;
}

namespace Korvane::Crellune::Logic {

class GameScriptManager;

class CameraScriptZoom final : public Engine::Behaviour {
    KORVANE_COMPONENT(CameraScriptZoom)
  public:
    // The zoom target (half the view height in world units).
    static inline float currentOrthographicSize = 5;
    // Set at start; pinch and wheel are read only while it is set.
    static inline bool isRunning = false;
    // Two or more touches are down (a pinch is going on).
    static inline bool isCameraZooming = false;
    // A pinch frame was handled; the drag clears it once a single finger moves after the pinch.
    static inline bool zoomStartedBefore = false;

    Engine::Ref<Engine::Camera> targetCamera;
    // Lower (x) and upper (y) bound of the zoom target.
    Engine::Vector2 cameraScope{2, 5};
    float speed = 5;
    bool enableWheelZoom = true;
    // The easing lands on the target once the rest of it would move the view by less than this.
    float settlePixels = 0.05f;
    // Found at start; read for the current tool.
    Engine::Ref<GameScriptManager> gameManager;

    static void ResetZoom();
    static void ZoomIn(float value);
    static void ZoomOut(float value);

    // Bound to the press and release of the zoom buttons.
    void OnZoomInPress();
    void OnZoomInPressRelease();
    void OnZoomOutPress();
    void OnZoomOutPressRelease();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    static float InitialOrthographicSize() { return initialOrthographicSize; }
    static bool ZoomInPressed() { return zoomInPress; }
    static bool ZoomOutPressed() { return zoomOutPress; }

  private:
    void OnScreenTouches();
    void LerpToSize();
    bool CurrentToolIsHand() const;

    static constexpr float factor = 0.01f;
    static inline float initialOrthographicSize = 5;
    static inline bool zoomInPress = false;
    static inline bool zoomOutPress = false;

    Engine::Vector2 firstTouchPosition;
    Engine::Vector2 secondTouchPosition;
    bool twoTouchesOrMoreDetected = false;
    float currentDistance = 0;
    float initialDistance = 0;
    float offset = 0;
};

} // namespace Korvane::Crellune::Logic
