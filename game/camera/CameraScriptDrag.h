// CameraScriptDrag: pans the drawing camera when the picture is dragged: with one finger or the
// left button while the hand tool is selected (`isRunning`, switched by the tool buttons), and on
// desktop with the right button whatever the tool. The camera eases toward the dragged position
// at `speed`, glides on at half speed after the release (the last step carried on
// `releaseFactor` times), and stays within limits that follow the zoom target: x within
// +-d * aspect and y within +-d around the world origin, d = |size at start - zoom target|. So at
// the starting zoom nothing moves, and zoomed in the view never leaves what the starting view
// showed. A drag pushing against a limit re-anchors there, so moving back leaves it at once.
//
// Drag space: a screen point is taken through the main camera (fixed, the one the cursor and the
// UI use) and scaled from its orthographic size to the target camera's, so positions are world
// units at the target's zoom.
//
// Only a drag's begin needs the pointer over the drawing area; its move and release are handled
// wherever the pointer is (a release outside the area, or a lifted finger that has already left
// it, still ends the drag). The finger left over from a pinch starts a fresh drag on its first
// move, so the camera does not jump. Like the zoom, the easing settles onto its target once the
// rest of it is far below a pixel.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Camera;
}

namespace Korvane::Crellune::Logic {

class GameScriptManager;

class CameraScriptDrag final : public Engine::Behaviour {
    KORVANE_COMPONENT(CameraScriptDrag)
  public:
    // Drag input is accepted (the hand tool is selected, or a right-button drag began).
    static inline bool isRunning = false;
    // A drag gesture is going on, between its begin and its release.
    static inline bool touchBegan = false;

    Engine::Ref<Engine::Camera> targetCamera;
    // Easing rate toward the dragged position; the full rate while dragging, half after release.
    float speed = 10;
    // The easing lands on its target once the rest is less than this many screen pixels.
    float settlePixels = 0.05f;
    // Found at start when empty; read for the current tool.
    Engine::Ref<GameScriptManager> gameManager;

    static constexpr float releaseFactor = 5.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Read-only views for checks from outside.
    Engine::Vector2 XClamp() const { return xClamp; }
    Engine::Vector2 YClamp() const { return yClamp; }
    bool RightClickBegan() const { return rightClickBegan; }
    Engine::Vector3 CurrentTouchPosition() const { return currentTouchPosition; }
    float MaxSpeed() const { return maxSpeed; }
    // Where the easing heads (the camera position the drag asks for).
    Engine::Vector2 MirrorPosition() const { return {xMirrorPosition, yMirrorPosition}; }

  private:
    void TouchBegan(const Engine::Vector3& screen);
    void TouchMoved(const Engine::Vector3& screen);
    void TouchRelease();
    void OnSceeenTouch(bool pointerInArea);
    void LerpToTouchPosition();
    // The screen point in drag space; false without a usable main or target camera.
    bool ToDragSpace(const Engine::Vector3& screen, Engine::Vector3& out) const;
    bool CurrentToolIsHand() const;

    float maxSpeed = 10;
    Engine::Vector3 currentTouchPosition;
    Engine::Vector3 previousTouchPosition;
    Engine::Vector3 firstTouchPosition;
    Engine::Vector3 offset;
    Engine::Vector3 targetCameraPosition;
    float xDistance = 0, yDistance = 0;
    float xMirrorPosition = 0, yMirrorPosition = 0;
    Engine::Vector2 xClamp, yClamp; // (minimum, maximum)
    float initialOrthographicSize = 5;
    float difference = 0;
    bool rightClickBegan = false;
};

} // namespace Korvane::Crellune::Logic
