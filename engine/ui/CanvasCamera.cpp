/*
 * Wraps the camera calls the canvas code relies on and gives each a defined result for a null
 * camera: not live, a default View, or coordinates passed through unchanged.
 */
#include "engine/ui/CanvasCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine::UI::CanvasCamera {

bool IsLive(const Camera* camera) { return camera && camera->IsAlive() && camera->isActiveAndEnabled(); }

View Describe(const Camera* camera) {
    View v;
    if (!camera) return v;
    if (Transform* t = camera->transform()) v.position = t->position();
    v.orthographicSize = camera->orthographicSize;
    Rect pr = camera->pixelRect();
    v.pixelWidth = pr.width;
    v.pixelHeight = pr.height;
    v.depth = camera->depth;
    v.rendersToScreen = camera->targetTexture == nullptr;
    return v;
}

Vector3 ScreenToWorld(const Camera* camera, Vector2 screen, float planeZ) {
    if (!camera) return {screen.x, screen.y, planeZ};
    float cz = camera->transform() ? camera->transform()->position().z : 0.0f;
    // The z passed on is the distance from the camera, not a world z: a camera at z = -10 and a
    // plane at z = 90 give 100.
    return camera->ScreenToWorldPoint({screen.x, screen.y, planeZ - cz});
}

Vector2 WorldToScreen(const Camera* camera, const Vector3& world) {
    if (!camera) return {world.x, world.y};
    Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

// The result may be inactive; Canvas::eventCamera checks it with IsLive before use.
Camera* Main() { return Camera::main(); }

} // namespace Korvane::Engine::UI::CanvasCamera
