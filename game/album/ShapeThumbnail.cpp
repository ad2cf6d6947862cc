/*
 * Fits a picture copy to its rectangle and gives it an outline sprite of matching resolution, in
 * two stages on each LateUpdate. Fit places the children, then keeps WantedScale's result in
 * `requested` and asks for that raster. ShowOutline looks it up by the same page and scale and
 * notes it in `shownScale`. Fit must go first, because WantedScale reads the outline's world
 * scale, which a fit can change.
 */
#include "game/album/ShapeThumbnail.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/album/ThumbnailRasters.h"
#include "game/drawing/PageRaster.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void ShapeThumbnail::LateUpdate() {
    Fit();
    // In view now (as the page's own raster would measure it): the frame must show it.
    const auto* raster = GetComponent<PageRaster>();
    ShowOutline(raster && raster->ShownScale() > 0);
}

void ShapeThumbnail::Fit() {
    auto* rect = GetComponent<UI::RectTransform>();
    if (!rect) return;
    const Vector2 size = rect->size();
    // A size of zero is remembered too but scales nothing, so the children keep their last
    // placement until the rectangle has an area.
    if (size != fittedFor) {
        fittedFor = size;
        if (naturalSize.x > 0 && naturalSize.y > 0 && size.x > 0 && size.y > 0) {
            // The smaller ratio keeps the whole picture inside: 200 by 100 in a 100 by 100
            // rectangle gives min(0.5, 1) = 0.5.
            const float k = std::min(size.x / naturalSize.x, size.y / naturalSize.y);
            // The picture's origin is its centre: it goes on the rectangle's centre.
            const Rect r = rect->rect();
            const Vector3 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
            const std::vector<Transform*>& children = transform()->Children();
            if (authored.size() != children.size()) {
                authored.clear();
                for (Transform* child : children)
                    authored.push_back(child->localPosition);
            }
            for (size_t i = 0; i < children.size(); ++i) {
                Transform* child = children[i];
                if (child->gameObject()->GetComponent<UI::RectTransform>()) continue; // laid out by the UI
                child->localScale = {k, k, 1};
                // Starts from the authored position, since scaling the current one would compound
                // with every fit.
                child->localPosition = centre + authored[i] * k;
            }
            childScale = k;
        }
    }
    auto* raster = GetComponent<PageRaster>();
    if (!raster || !raster->page) return;
    if (raster->enabled()) raster->SetEnabled(false); // drops any raster of its own
    const double wanted = WantedScale();
    // A zero leaves the earlier request standing, and an unchanged scale is not requested again
    // each frame.
    if (wanted > 0 && wanted != requested) {
        requested = wanted;
        ThumbnailRasters::Request(raster->page, wanted, raster->documentPixelsPerUnit);
    }
}

double ShapeThumbnail::WantedScale() const {
    const auto* raster = GetComponent<PageRaster>();
    const Transform* outline = transform()->Find("Outline");
    if (!raster || !outline || !(raster->documentPixelsPerUnit > 0)) return 0;
    const Vector3 scale = outline->lossyScale();
    // At world scale 0.5 and 100 document pixels per unit, a document pixel covers 0.005 units; a
    // camera with 200 pixels per unit then wants scale 1.
    const double unitsPerDocPixel =
        double(std::max(std::abs(scale.x), std::abs(scale.y))) / raster->documentPixelsPerUnit;
    // Every camera that draws the copy's layer, in view or not: a page that slides in is ready.
    const uint32_t layerBit = 1u << (outline->gameObject()->layer & 31);
    double best = 0;
    for (Camera* camera : Camera::allCameras())
        if (camera->cullingMask & layerBit)
            best = std::max(best, double(camera->PixelsPerUnit()) * unitsPerDocPixel);
    return std::isfinite(best) ? best : 0;
}

void ShapeThumbnail::ShowOutline(bool wait) {
    auto* raster = GetComponent<PageRaster>();
    if (!raster || !raster->page || !(requested > 0) || shownScale == requested) return;
    Transform* outline = transform()->Find("Outline");
    auto* renderer = outline ? outline->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer) return;
    // Without a sprite the old one stays and `shownScale` is unchanged, so the next LateUpdate
    // tries again.
    if (auto sprite = ThumbnailRasters::Get(raster->page.get(), requested, wait)) {
        renderer->sprite = sprite;
        shownScale = requested;
    }
}

} // namespace Korvane::Crellune::Logic
