// CursorScriptZoomCamera: keeps the magnifier centred on the point of the drawing under the
// cursor. It moves its own object (the magnifier camera) smoothly toward the cursor's position
// taken from the frame of the camera "MainCamera" (fixed; the cursor lives in its world) into the
// frame of the zoomed and panned camera "MiddleCamera". It eases every frame, shown or not, so
// the magnifier already sits over the cursor when a stroke begins; once the rest of the way is far
// below one of its own pixels it lands on the target and stays still.
//
// The objects "Cursor", "MiddleCamera" and "MainCamera" are found by name at start; without any
// of them, or with a main camera of size 0, it does nothing.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Camera;
class Transform;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class CursorScriptZoomCamera final : public Engine::Behaviour {
    KORVANE_COMPONENT(CursorScriptZoomCamera)
  public:
    float speed = 10;
    // Lands on the target once the rest is less than this many of the own camera's pixels.
    float settlePixels = 0.05f;

    void Start() override;
    void Update() override;

    // The easing step: from current toward target by speed x frame time, at most all the way.
    float GetValue(float currentValue, float targetValue) const;
    Engine::Vector2 NewPosition() const { return newPosition; }

  private:
    Engine::Ref<Engine::Transform> cursor;
    Engine::Ref<Engine::Camera> middleCam;
    Engine::Ref<Engine::Camera> mainCam;
    Engine::Vector2 newPosition;
    Engine::Vector3 tempVector;
};

} // namespace Korvane::Crellune::Logic
