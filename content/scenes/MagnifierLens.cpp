#include "content/scenes/MagnifierLens.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void MagnifierLens::LateUpdate() {
    Camera* lens = GetComponent<Camera>();
    if (!lens) return;
    UI::RawImage* image = output.Get();
    const bool shown = image && image->isActiveAndEnabled();
    if (lens->enabled() != shown) lens->SetEnabled(shown);
    if (!shown) return;

    // The output's size on screen, through the camera its canvas is drawn by.
    auto* rect = image->GetComponent<UI::RectTransform>();
    const Camera* screen = Camera::main();
    if (!rect || !screen) return;
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    const Vector3 low = screen->WorldToScreenPoint(corners[0]), high = screen->WorldToScreenPoint(corners[2]);
    const int width = std::max(1, int(std::lround(std::fabs(high.x - low.x))));
    const int height = std::max(1, int(std::lround(std::fabs(high.y - low.y))));
    std::shared_ptr<RenderTexture>& target = lens->targetTexture;
    if (!target || target->width() != width || target->height() != height) {
        target = RenderTexture::Create(width, height);
        target->name = "CursorZoom";
        image->texture = target;
    }

    const Camera* viewCamera = view.Get();
    if (!viewCamera || !(magnification > 0) || viewCamera->pixelHeight() <= 0) return;
    const float size =
        viewCamera->orthographicSize * float(height) / (float(viewCamera->pixelHeight()) * magnification);
    if (size > 0 && lens->orthographicSize != size) lens->orthographicSize = size;
}

} // namespace Korvane::Crellune::Logic
