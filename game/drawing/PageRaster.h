// PageRaster: rasterises a colouring page (ColouringPage) lazily, at the size it is shown. It sits
// on the page's root object (PageObjects builds it) and owns no scene state of its own: the parts
// and the outline are children found by name, their colours and orders stay on their renderers
// and in the drawing state.
//
// - While the page is hidden it holds no pixels: the part and outline renderers have no sprite,
//   the part colliders no mask. Hiding the page releases them.
// - Right before a frame is drawn (PreRender) it works out how many screen pixels a document
//   pixel takes through every camera that sees the page, and rasterises the page when it has no
//   raster or when the one it has would be magnified (zooming in). The first raster is made at
//   once (the frame shows the page); a sharper one is made on a worker thread while the current
//   one stays on screen. Going up it asks for a tenth more than needed, so a zoom gesture does
//   not redraw the page at every step.
// - The parts always draw the first raster; the sharper one, once done, is their detail sprite
//   (SpriteRenderer::detailSprite), drawn only by the views that would magnify the first: the
//   zoomed-in view, the magnifier. So the view at the size first shown draws the same pixels
//   whatever the magnifier does, and the sharper raster is kept while the page is shown.
// - Each part gets its own cropped texture and an 8-bit alpha mask made from the same pixels, so
//   the point query hits the part whose pixel shows under the pointer at any raster size.
// - The raster size is capped by the page's memory budget; the first capped raster of a page is
//   logged once, naming the file.
//
// Copies made by Instantiate share the page (the parsed document), not the rasters.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/PreRender.h"
#include "game/drawing/ColouringPage.h"

namespace Korvane::Engine {
class Sprite;
struct AlphaMask;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class PageRaster final : public Engine::Behaviour, public Engine::PreRenderListener {
    KORVANE_COMPONENT(PageRaster)
  public:
    PageRaster() = default;
    PageRaster(const PageRaster& other);
    ~PageRaster() override;

    std::shared_ptr<const ColouringPage> page;
    // Document pixels per world unit of the page at the root's scale 1.
    float documentPixelsPerUnit = 100;

    void OnEnable() override;
    void OnDisable() override;
    void OnPreRender() override;

    // Screen (or render-texture) pixels a document pixel takes, largest over the cameras that
    // see the page now; 0 when none does. A camera with a picture cache counts at no more than
    // the cache's resolution; `sharpest` gets the most any of them could show (infinite without
    // a cache).
    double ShownScale(double* sharpest = nullptr) const;
    // The scale of the rasters on the parts now; 0 when released.
    double RasterScale() const { return shown ? shown->scale : 0; }
    // A sharper raster is being made on the worker thread.
    bool Upgrading() const { return job != nullptr; }
    // Rasterises at `scale` (capped by the budget) and puts the result on the parts now.
    void RasteriseAt(double scale);
    // Drops every raster (sprites and masks) and any raster still being made.
    void Release();

  private:
    struct Job;
    // One raster as the parts show it: sprites, masks and where each part sits.
    struct Look {
        struct Part {
            std::shared_ptr<Engine::Sprite> sprite;
            std::shared_ptr<const Engine::AlphaMask> mask;
            Engine::Vector2 position;
        };
        double scale = 0;
        std::vector<Part> parts; // as the page's parts
        std::shared_ptr<Engine::Sprite> outline;
        // As the detail of another look's parts: its sprites placed from that look's positions.
        const Look* detailsOf = nullptr;
        std::vector<std::shared_ptr<Engine::Sprite>> details;
    };
    double Capped(double wanted);
    void StartUpgrade(double scale);
    void FinishUpgrade();
    // Masks already made (on the worker) are taken as they are; missing ones are made here.
    std::shared_ptr<Look> MakeLook(ColouringPage::Raster&& raster,
                                   std::vector<std::shared_ptr<const Engine::AlphaMask>> masks = {}) const;
    void Show(const std::shared_ptr<Look>& look);
    void MakeDetails(const Look& drawn, Look& sharp) const;

    std::shared_ptr<bool> budgetReported = std::make_shared<bool>(false);
    std::shared_ptr<Look> base;        // the size the page was first shown at
    std::shared_ptr<Look> zoomed;      // sharper, while zoomed in
    std::shared_ptr<Look> shown;       // whose masks the parts use now
    std::shared_ptr<Look> shownDetail; // the sharper look on the parts as their detail
    std::shared_ptr<Job> job;
};

} // namespace Korvane::Crellune::Logic
