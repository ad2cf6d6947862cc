/*
 * Converts a UI rectangle into the normalised scissor rectangle of the camera on the same object.
 * The corners are measured through the main camera, not the one being clipped, so moving or
 * zooming the clipped camera does not shift the result.
 */
#include "content/scenes/DrawAreaScissor.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void DrawAreaScissor::LateUpdate() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    // The whole viewport, kept when the area, the main camera or a usable target size is lacking,
    // or a corner is not finite.
    Rect scissor{0, 0, 1, 1};
    UI::RectTransform* rect = area.Get();
    const Camera* screen = Camera::main();
    const int width = camera->TargetWidth(), height = camera->TargetHeight();
    if (rect && rect->gameObject()->activeInHierarchy() && screen && width > 0 && height > 0) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Two opposite corners are enough. On a target 1000 wide, x from 100.4 to 900.2 becomes
        // 100 to 901, giving a start of 0.1 and a width of 0.801.
        const Vector3 a = screen->WorldToScreenPoint(corners[0]), b = screen->WorldToScreenPoint(corners[2]);
        // Whole pixels, rounded out: a pixel the panels only partly cover still shows the drawing.
        const float x0 = std::floor(std::min(a.x, b.x)), x1 = std::ceil(std::max(a.x, b.x));
        const float y0 = std::floor(std::min(a.y, b.y)), y1 = std::ceil(std::max(a.y, b.y));
        if (std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))
            scissor = {x0 / float(width), y0 / float(height), (x1 - x0) / float(width),
                       (y1 - y0) / float(height)};
    }
    if (!(camera->scissorRect == scissor)) camera->scissorRect = scissor;
}

} // namespace Korvane::Crellune::Logic
