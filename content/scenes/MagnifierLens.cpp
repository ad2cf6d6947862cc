#include "content/scenes/MagnifierLens.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgDocument.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {

// The rim at `width` x `height` pixels for a ring `ringWidth` x `ringHeight` pixels in its middle:
// a dark ring with a light inner edge and a highlight, and a soft shadow down-right of the lens,
// only outside it (the rim is drawn over the picture). One per size, kept.
std::shared_ptr<Sprite> RimSprite(int width, int height, float ringWidth, float ringHeight) {
    static std::map<std::array<int, 4>, std::shared_ptr<Sprite>> made;
    const std::array<int, 4> key{width, height, int(std::lround(ringWidth * 16)),
                                 int(std::lround(ringHeight * 16))};
    if (auto it = made.find(key); it != made.end()) return it->second;
    // Drawn in a 256-unit lens box; the margin around it in the same units.
    const float mx = 128 * (float(width) - ringWidth) / ringWidth,
                my = 128 * (float(height) - ringHeight) / ringHeight;
    char svg[1400];
    std::snprintf(
        svg, sizeof svg,
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%g %g %g %g">)svg"
        R"svg(<defs><mask id="outside"><rect x="-64" y="-64" width="384" height="384" fill="#fff"/>)svg"
        R"svg(<circle cx="128" cy="128" r="126" fill="#000"/></mask></defs>)svg"
        R"svg(<circle cx="132" cy="132" r="127" fill="#000" fill-opacity="0.25" mask="url(#outside)"/>)svg"
        R"svg(<circle cx="128" cy="128" r="121" fill="none" stroke="#2d3142" stroke-width="12"/>)svg"
        R"svg(<circle cx="128" cy="128" r="113" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="4"/>)svg"
        R"svg(<path d="M70,64 A84,84 0 0 1 128,42" fill="none" stroke="#ffffff" stroke-opacity="0.8")svg"
        R"svg( stroke-width="8" stroke-linecap="round"/></svg>)svg",
        width, height, -mx, -my, 256 + 2 * mx, 256 + 2 * my);
    std::string error;
    Image image = RasteriseSvgFromMemory(svg, width, height, &error);
    if (image.Empty()) {
        Debug::LogError("MagnifierLens: cannot draw the rim: " + error);
        return made[key] = nullptr;
    }
    auto texture = Texture2D::FromImage(std::move(image));
    texture->filterMode = FilterMode::Point;
    auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100);
    sprite->name = "lens rim";
    return made[key] = sprite;
}

} // namespace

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
        target->filterMode = FilterMode::Point; // one texel per screen pixel
        image->texture = target;
    }
    FitRim(width, height);

    const Camera* viewCamera = view.Get();
    if (!viewCamera || !(magnification > 0) || viewCamera->pixelHeight() <= 0) return;
    const float size = float(height) / (2 * LensPixelsPerUnit(*viewCamera));
    if (size > 0 && std::isfinite(size) && lens->orthographicSize != size) lens->orthographicSize = size;
}

float MagnifierLens::LensPixelsPerUnit(const Camera& viewCamera) const {
    const float wanted = magnification * viewCamera.PixelsPerUnit();
    // The drawing's cache at its sharpest, when that is a little more: the lens then copies it
    // pixel for pixel, sharper (nothing resampled) and cheaper than a slightly smaller picture.
    const CameraPictureCache& cache = viewCamera.pictureCache;
    if (cache.enabled && cache.pixelsPerUnit >= wanted && cache.pixelsPerUnit <= wanted * kSharpestReach)
        return cache.pixelsPerUnit;
    return wanted;
}

void MagnifierLens::FitRim(int width, int height) {
    UI::Image* image = rim.Get();
    UI::RawImage* lensImage = output.Get();
    auto* rect = image ? image->GetComponent<UI::RectTransform>() : nullptr;
    auto* lensRect = lensImage ? lensImage->GetComponent<UI::RectTransform>() : nullptr;
    if (!rect || !lensRect) return;
    // The rim's size on screen: the lens's, plus the margin scaled as the lens is.
    const Rect lensLocal = lensRect->rect();
    if (!(lensLocal.width > 0) || !(lensLocal.height > 0)) return;
    const float perUnitX = float(width) / lensLocal.width, perUnitY = float(height) / lensLocal.height;
    const int rimW = width + 2 * std::max(0, int(std::lround(rimMargin * perUnitX)));
    const int rimH = height + 2 * std::max(0, int(std::lround(rimMargin * perUnitY)));
    if (rimW == rimWidth && rimH == rimHeight && image->sprite) return;
    rimWidth = rimW;
    rimHeight = rimH;
    // Exactly the pixels drawn, so the rim lands pixel for pixel.
    rect->SetSizeDelta({float(rimW) / perUnitX, float(rimH) / perUnitY});
    image->sprite = RimSprite(rimW, rimH, float(width) * ringScale, float(height) * ringScale);
}

} // namespace Korvane::Crellune::Logic
