// CanvasCamera: the little the UI needs to know about a camera, in one place: its view (for
// placing a camera canvas), screen/world conversion (for raycasts) and its draw order.
// The view ignores the camera's rotation, as cameras draw axis-aligned views.
#pragma once

#include "engine/core/Math.h"

namespace Korvane::Engine {
class Camera;
}

namespace Korvane::Engine::UI::CanvasCamera {

struct View {
    Vector3 position;
    float orthographicSize = 5;
    float pixelWidth = 0;  // the size of what the camera renders into
    float pixelHeight = 0;
    float depth = 0;
    bool rendersToScreen = true; // false for a camera drawing into a texture
};

bool IsLive(const Camera* camera);
View Describe(const Camera* camera);
// Screen pixel (bottom-left origin) to world, on the plane at world z = planeZ.
Vector3 ScreenToWorld(const Camera* camera, Vector2 screen, float planeZ);
Vector2 WorldToScreen(const Camera* camera, const Vector3& world);
// The scene's main camera, or null.
Camera* Main();

} // namespace Korvane::Engine::UI::CanvasCamera
