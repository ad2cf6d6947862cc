/*
 * Gathers zoom input into one class-wide target size and eases the camera toward it. Update
 * handles the pinch and the wheel, while the button handlers only set flags that LateUpdate acts
 * on. LateUpdate clamps and eases first and applies held buttons afterwards, so their change
 * reaches the camera in the next frame, after the next clamp. The button handlers also switch the
 * camera drag off and on.
 */
#include "game/camera/CameraScriptZoom.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/Tool.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void CameraScriptZoom::Start() {
    isRunning = true;
    gameManager = FindObjectOfType<GameScriptManager>();
    zoomOutPress = false;
    zoomInPress = false;
    zoomStartedBefore = false;
    isCameraZooming = false;
    const Camera* camera = targetCamera.Get();
    if (!camera) Debug::LogWarning("CameraScriptZoom: targetCamera is undefined; nothing zooms");
    // Without a camera the upper bound stands in, so the target and the reset size still hold a
    // usable value.
    const float size = camera ? camera->orthographicSize : cameraScope.y;
    currentOrthographicSize = size;
    initialOrthographicSize = size;
}

void CameraScriptZoom::Update() {
    if (!isRunning) return;
    // The end of a pinch counts wherever the pointer is: a lifted finger leaves the drawing area
    // before this runs, and a pinch flag left set would block the drag's one-finger handling.
    if (Input::touchCount() < 2) {
        twoTouchesOrMoreDetected = false;
        isCameraZooming = false;
    }
    if (!GameScriptManager::pointerInDrawArea) return;

    OnScreenTouches();

    if (enableWheelZoom) {
        const float wheel = Input::GetAxis("Mouse ScrollWheel");
        // Only the sign of the wheel counts: a frame of 1/60 s changes the target by 0.01 * 1200 /
        // 60 = 0.2.
        if (wheel > 0)
            ZoomIn(1200);
        else if (wheel < 0)
            ZoomOut(1200);
    }
}

void CameraScriptZoom::OnScreenTouches() {
    if (Input::touchCount() < 2) {
        twoTouchesOrMoreDetected = false;
        isCameraZooming = false;
        return;
    }
    zoomStartedBefore = true;
    isCameraZooming = true;
    firstTouchPosition = Input::GetTouch(0).position;
    secondTouchPosition = Input::GetTouch(1).position;
    currentDistance = Vector2::Distance(firstTouchPosition, secondTouchPosition);
    if (!twoTouchesOrMoreDetected) {
        // The first pinch frame only sets the reference distance, so putting two fingers down
        // doesn't change the zoom.
        initialDistance = currentDistance;
        twoTouchesOrMoreDetected = true;
    }
    offset = initialDistance - currentDistance;
    if (offset != 0) {
        // Fingers moving from 100 to 150 pixels apart give an offset of -50 and lower the target
        // by 0.5, which zooms in. The reference then moves along, so each frame adds just its own
        // change.
        currentOrthographicSize += offset * factor;
        initialDistance = currentDistance;
    }
}

void CameraScriptZoom::LateUpdate() {
    LerpToSize();
    // A held button moves the target by 0.01 * 500 = 5 size units a second; with both held,
    // zooming in wins.
    if (zoomInPress)
        ZoomIn(500);
    else if (zoomOutPress)
        ZoomOut(500);
}

void CameraScriptZoom::LerpToSize() {
    float target = currentOrthographicSize;
    // Clamping can't mend a NaN, so a target that isn't finite goes back to the starting size.
    if (!std::isfinite(target)) target = initialOrthographicSize;
    target = Mathf::Clamp(target, cameraScope.x, cameraScope.y);
    // Stored back so that input past a bound doesn't pile up, and turning the other way takes
    // effect at once.
    currentOrthographicSize = target;

    Camera* camera = targetCamera.Get();
    if (!camera) return;
    const float size = camera->orthographicSize;
    float next = Mathf::Lerp(size, target, speed * Time::smoothDeltaTime());
    // What is left, as the largest shift it makes on screen: a size change ds moves the view's
    // edge by (half the view's larger side in pixels) * ds / size.
    const float halfSpan = 0.5f * std::max(camera->pixelRect().width, camera->pixelRect().height);
    // With a half span of 960 pixels, 0.0001 left at size 2 is about 0.048 pixels, under the
    // default 0.05, so the size lands. The test for next > 0 guards the division.
    if (next > 0 && halfSpan * std::fabs(target - next) / next < settlePixels) next = target;
    if (next != size) camera->orthographicSize = next;
}

void CameraScriptZoom::ResetZoom() {
    // Moves only the target; the camera eases there over the following frames.
    currentOrthographicSize = initialOrthographicSize;
}

void CameraScriptZoom::ZoomIn(float value) {
    // Not clamped here; LerpToSize does that before the target is used for easing.
    currentOrthographicSize -= factor * value * Time::deltaTime();
}

void CameraScriptZoom::ZoomOut(float value) {
    currentOrthographicSize += factor * value * Time::deltaTime();
}

bool CameraScriptZoom::CurrentToolIsHand() const {
    const GameScriptManager* manager = gameManager.Get();
    const Tool* tool = manager ? manager->currentTool.Get() : nullptr;
    return tool && tool->feature == ToolFeature::Hand;
}

void CameraScriptZoom::OnZoomInPress() {
    zoomInPress = true;
    if (CurrentToolIsHand()) CameraScriptDrag::isRunning = false;
}

void CameraScriptZoom::OnZoomInPressRelease() {
    zoomInPress = false;
    // The tool is read at the release, so the drag comes back on only if the hand is selected by
    // then.
    if (CurrentToolIsHand()) CameraScriptDrag::isRunning = true;
}

void CameraScriptZoom::OnZoomOutPress() {
    zoomOutPress = true;
    CameraScriptDrag::isRunning = false;
}

void CameraScriptZoom::OnZoomOutPressRelease() {
    zoomOutPress = false;
    if (CurrentToolIsHand()) CameraScriptDrag::isRunning = true;
}

} // namespace Korvane::Crellune::Logic
