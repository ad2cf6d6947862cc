/*
 * Eases the object it sits on toward the cursor's place in the zoomed view. Start looks up the
 * cursor and the two cameras by name; Update maps the cursor from one camera's frame to the
 * other's, takes one easing step and writes the position if it changed.
 */
#include "game/camera/CursorScriptZoomCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
template <class T> T* FoundComponent(const char* name) {
    GameObject* o = GameObject::Find(name);
    T* found = o ? o->GetComponent<T>() : nullptr;
    // A missing object and an object without the component end the same way: one warning at start
    // and a null reference, which Update checks for.
    if (!found)
        Debug::LogWarning(std::string("CursorScriptZoomCamera: no \"") + name +
                          "\" found; the magnifier stays put");
    return found;
}
} // namespace

void CursorScriptZoomCamera::Start() {
    cursor = FoundComponent<Transform>("Cursor");
    middleCam = FoundComponent<Camera>("MiddleCamera");
    mainCam = FoundComponent<Camera>("MainCamera");
}

float CursorScriptZoomCamera::GetValue(float currentValue, float targetValue) const {
    // The step is a share of what is left: speed 10 and a frame of 0.016 s cover 16% of it.
    return Mathf::Lerp(currentValue, targetValue, speed * Time::deltaTime());
}

void CursorScriptZoomCamera::Update() {
    const Transform* c = cursor.Get();
    const Camera* middle = middleCam.Get();
    const Camera* main = mainCam.Get();
    if (!c || !middle || !main || !(main->orthographicSize > 0)) return;

    const Vector3 at = c->position();
    const Vector3 middlePosition = middle->transform()->position();
    // With the cursor at 4, sizes 2.5 and 5 and the middle camera at 1, the target is 4 * 2.5 / 5
    // + 1 = 3. The main camera's position isn't subtracted, so the mapping relies on that camera
    // being at the world origin.
    newPosition.x = at.x * middle->orthographicSize / main->orthographicSize + middlePosition.x;
    newPosition.y = at.y * middle->orthographicSize / main->orthographicSize + middlePosition.y;

    const Vector3 own = transform()->position();
    // Starts from the own position so that z stays as it is.
    tempVector = own;
    tempVector.x = GetValue(own.x, newPosition.x);
    tempVector.y = GetValue(own.y, newPosition.y);
    // The pixel size comes from the camera on this object; without one the easing goes on but
    // doesn't snap.
    if (const Camera* lens = GetComponent<Camera>()) {
        const float pixels = lens->PixelsPerUnit();
        if (std::fabs(newPosition.x - tempVector.x) * pixels < settlePixels) tempVector.x = newPosition.x;
        if (std::fabs(newPosition.y - tempVector.y) * pixels < settlePixels) tempVector.y = newPosition.y;
    }
    if (!(tempVector == own)) transform()->SetPosition(tempVector);
}

} // namespace Korvane::Crellune::Logic
