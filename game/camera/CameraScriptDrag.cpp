/*
 * Pans the target camera in two steps per frame: Update turns mouse or touch input into drag
 * points, and LateUpdate works out the limits and eases the camera toward the position those
 * points ask for. A drag is held as an anchor, the current and previous points, and the offset
 * from camera to anchor. The easing runs with or without a drag, which is how the glide after a
 * release comes about. The zoom script's class-wide target and pinch flags set the limits and
 * decide when a single finger may drag.
 */
#include "game/camera/CameraScriptDrag.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/Tool.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void CameraScriptDrag::Start() {
    // These flags are class-wide and outlive any one instance, so a new start has to clear what an
    // earlier one left.
    isRunning = false;
    touchBegan = false;
    rightClickBegan = false;
    if (!gameManager) gameManager = FindObjectOfType<GameScriptManager>();
    // Keeps the full rate, since `speed` itself is halved at each release.
    maxSpeed = speed;
    if (const Camera* camera = targetCamera.Get())
        initialOrthographicSize = camera->orthographicSize;
    else
        Debug::LogWarning("CameraScriptDrag: targetCamera is undefined; nothing pans");
}

void CameraScriptDrag::Update() {
    const bool inArea = GameScriptManager::pointerInDrawArea;
    const bool mobile = Input::isMobilePlatform();

    if (!mobile && inArea && Input::GetMouseButtonDown(1)) {
        isRunning = true;
        rightClickBegan = true;
        TouchBegan(Input::mousePosition());
    }

    if (mobile) {
        OnSceeenTouch(inArea);
        return;
    }

    if (isRunning && inArea && Input::GetMouseButtonDown(0)) {
        TouchBegan(Input::mousePosition());
    } else if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) {
        // Released wherever the pointer is: a drag left running follows a mouse with no button held.
        if (rightClickBegan) {
            TouchRelease();
            // A right-button drag switched this on whatever the tool, so it goes off again unless
            // the hand tool wants it on.
            if (!CurrentToolIsHand()) isRunning = false;
        } else if (touchBegan) {
            TouchRelease();
        }
    }
    // A release above has cleared both flags by now, so the pointer can't overwrite the glide's
    // end point in the same frame.
    if (isRunning && (touchBegan || rightClickBegan)) TouchMoved(Input::mousePosition());
}

void CameraScriptDrag::OnSceeenTouch(bool pointerInArea) {
    if (Input::touchCount() != 1 || CameraScriptZoom::isCameraZooming) return;
    const Touch touch = Input::GetTouch(0);
    const Vector3 screen{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
    case TouchPhase::Began:
        if (isRunning && pointerInArea) TouchBegan(screen);
        break;
    case TouchPhase::Moved:
        if (!isRunning) break;
        if (CameraScriptZoom::zoomStartedBefore) {
            // The finger left from a pinch becomes a new anchor, so the camera does not jump.
            CameraScriptZoom::zoomStartedBefore = false;
            TouchBegan(screen);
        } else if (touchBegan) {
            // Only a drag that began moves: a finger that came in from elsewhere has no anchor.
            TouchMoved(screen);
        }
        break;
    case TouchPhase::Ended:
        if (!CameraScriptZoom::zoomStartedBefore && touchBegan) TouchRelease();
        break;
    default:
        break;
    }
}

bool CameraScriptDrag::ToDragSpace(const Vector3& screen, Vector3& out) const {
    const Camera* main = Camera::main();
    const Camera* target = targetCamera.Get();
    if (!main || !target || !(main->orthographicSize > 0)) return false;
    const Vector3 world = main->ScreenToWorldPoint(screen);
    // With a main size of 5 and a target size of 2.5, world x 4 becomes 4 / 5 * 2.5 = 2, so the
    // picture keeps pace with the pointer at any zoom.
    out = world * (1.0f / main->orthographicSize) * target->orthographicSize;
    return true;
}

void CameraScriptDrag::TouchBegan(const Vector3& screen) {
    const Camera* camera = targetCamera.Get();
    Vector3 position;
    if (!camera || !ToDragSpace(screen, position)) return;
    touchBegan = true;
    speed = maxSpeed;
    targetCameraPosition = camera->transform()->position();
    // With all three points equal the distance is 0 and the mirror position is the camera's own,
    // so beginning a drag moves nothing and ends any glide still running.
    currentTouchPosition = previousTouchPosition = firstTouchPosition = position;
    offset = position - targetCameraPosition;
}

void CameraScriptDrag::TouchMoved(const Vector3& screen) {
    Vector3 position;
    if (!ToDragSpace(screen, position)) return;
    previousTouchPosition = currentTouchPosition;
    currentTouchPosition = position;
}

void CameraScriptDrag::TouchRelease() {
    speed = maxSpeed * 0.5f;
    // Carries the last step on: from 2.0 to 2.2 with factor 5 the point ends at 3.2. If the last
    // two points are equal, there is no glide.
    currentTouchPosition.x += (currentTouchPosition.x - previousTouchPosition.x) * releaseFactor;
    currentTouchPosition.y += (currentTouchPosition.y - previousTouchPosition.y) * releaseFactor;
    touchBegan = false;
    rightClickBegan = false;
}

void CameraScriptDrag::LateUpdate() {
    const Camera* camera = targetCamera.Get();
    if (!camera) return;
    difference = initialOrthographicSize - CameraScriptZoom::currentOrthographicSize;
    // The absolute value keeps each minimum at or below its maximum even when the zoom target is
    // larger than the starting size. From 5 to 3 at aspect 1.5, x may go to +-3 and y to +-2.
    const float d = std::fabs(difference);
    const float a = camera->aspect();
    xClamp = {-d * a, d * a};
    yClamp = {-d, d};
    LerpToTouchPosition();
}

// Needs a target camera; LateUpdate has checked for one.
void CameraScriptDrag::LerpToTouchPosition() {
    Camera* camera = targetCamera.Get();
    Transform* t = camera->transform();
    const Vector3 position = t->position();
    targetCameraPosition = position;

    xDistance = currentTouchPosition.x - firstTouchPosition.x;
    yDistance = currentTouchPosition.y - firstTouchPosition.y;
    // Moves the camera against the pointer, so the picture follows it. With the camera at 1 and
    // the anchor at 3 the offset is 2; a pointer at 3.5 gives 3 - (0.5 + 2) = 0.5.
    xMirrorPosition = firstTouchPosition.x - (xDistance + offset.x);
    yMirrorPosition = firstTouchPosition.y - (yDistance + offset.y);

    const float fraction = speed * Time::smoothDeltaTime();
    float x = Mathf::Lerp(position.x, xMirrorPosition, fraction);
    float y = Mathf::Lerp(position.y, yMirrorPosition, fraction);
    const float pixels = camera->PixelsPerUnit();
    if (std::fabs(xMirrorPosition - x) * pixels < settlePixels) x = xMirrorPosition;
    if (std::fabs(yMirrorPosition - y) * pixels < settlePixels) y = yMirrorPosition;

    x = Mathf::Clamp(x, xClamp.x, xClamp.y);
    y = Mathf::Clamp(y, yClamp.x, yClamp.y);
    // Re-anchors so that the mirror position is the limit itself. At limit 3 with the pointer at 1
    // the offset becomes -2; moving the pointer to 1.5 then asks for 1 - (0.5 - 2) = 2.5, with no
    // overshoot to undo first.
    if (x == xClamp.x || x == xClamp.y) {
        firstTouchPosition.x = currentTouchPosition.x;
        offset.x = currentTouchPosition.x - x;
    }
    if (y == yClamp.x || y == yClamp.y) {
        firstTouchPosition.y = currentTouchPosition.y;
        offset.y = currentTouchPosition.y - y;
    }
    if (x != position.x || y != position.y) t->SetPosition({x, y, position.z});
}

bool CameraScriptDrag::CurrentToolIsHand() const {
    const GameScriptManager* manager = gameManager.Get();
    const Tool* tool = manager ? manager->currentTool.Get() : nullptr;
    return tool && tool->feature == ToolFeature::Hand;
}

} // namespace Korvane::Crellune::Logic
