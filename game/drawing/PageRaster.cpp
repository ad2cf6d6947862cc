#include "game/drawing/PageRaster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/core/Log.h"
#include "engine/physics2d/AlphaMaskCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {

// Going up, ask for this much more than the view needs now.
constexpr double kHeadroom = 1.25;
// A raster this much smaller than the view needs still counts as sharp.
constexpr double kTolerance = 1.02;

std::shared_ptr<const AlphaMask> MaskOf(const Image& image) {
    auto mask = std::make_shared<AlphaMask>();
    mask->width = image.Width();
    mask->height = image.Height();
    mask->alpha.resize(image.Pixels().size());
    std::transform(image.Pixels().begin(), image.Pixels().end(), mask->alpha.begin(),
                   [](const Color32& c) { return c.a; });
    return mask;
}

std::shared_ptr<Sprite> SpriteOf(Image&& image, float pixelsPerUnit, const std::string& name) {
    if (image.Empty()) return nullptr;
    auto texture = Texture2D::FromImage(std::move(image));
    texture->mipmaps = true; // sharp when zoomed in, smooth when shown smaller
    texture->name = name;
    auto sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, pixelsPerUnit);
    sprite->name = name;
    return sprite;
}

} // namespace

// A raster made on its own thread. The thread holds the page, so the document outlives it; the
// owner cancels and joins it when it no longer wants the result.
struct PageRaster::Job {
    double scale = 0;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    ColouringPage::Raster result;
    std::thread thread;

    ~Job() {
        cancel = true;
        if (thread.joinable()) thread.join();
    }
};

PageRaster::PageRaster(const PageRaster& other)
    : Behaviour(other), PreRenderListener(other), page(other.page),
      documentPixelsPerUnit(other.documentPixelsPerUnit), budgetReported(other.budgetReported) {}

PageRaster::~PageRaster() {
    PreRender::Remove(this);
}

void PageRaster::OnEnable() {
    PreRender::Add(this);
}

void PageRaster::OnDisable() {
    PreRender::Remove(this);
    Release();
}

double PageRaster::ShownScale() const {
    const Transform* root = transform();
    if (!root || !page || !page->ok || !(documentPixelsPerUnit > 0)) return 0;
    // Measured on what draws: the parts' group (a thumbnail may scale the children, not the root).
    const Transform* drawn = root->Find(ColouringPage::kPartsGroupId);
    if (!drawn) drawn = root;
    const Vector3 scale = drawn->lossyScale();
    const float unitsPerDocPixel = std::max(std::abs(scale.x), std::abs(scale.y)) / documentPixelsPerUnit;
    // The page's world rectangle, to skip cameras that look elsewhere.
    const Vector3 centre = drawn->position();
    const float halfW = float(page->width) * 0.5f * std::abs(scale.x) / documentPixelsPerUnit;
    const float halfH = float(page->height) * 0.5f * std::abs(scale.y) / documentPixelsPerUnit;
    const uint32_t layerBit = 1u << (gameObject()->layer & 31);
    double best = 0;
    for (Camera* camera : Camera::allCameras()) {
        if (!(camera->cullingMask & layerBit)) continue;
        const Rect view = camera->WorldView();
        if (centre.x + halfW < view.xMin() || centre.x - halfW > view.xMax() ||
            centre.y + halfH < view.yMin() || centre.y - halfH > view.yMax())
            continue;
        best = std::max(best, double(camera->PixelsPerUnit()) * double(unitsPerDocPixel));
    }
    return std::isfinite(best) ? best : 0;
}

void PageRaster::OnPreRender() {
    if (job && job->done) FinishUpgrade();
    const double shown = ShownScale();
    if (!(shown > 0)) return;
    if (rasterScale > 0 && shown <= rasterScale * kTolerance) return;
    if (rasterScale == 0) {
        RasteriseAt(shown);
        return;
    }
    // Sharper on the worker; one at a time, and only if the one under way is not enough.
    if (job && shown <= job->scale * kTolerance) return;
    const double scale = Capped(shown * kHeadroom);
    if (scale > rasterScale && (!job || scale > job->scale)) StartUpgrade(scale);
}

void PageRaster::StartUpgrade(double scale) {
    job.reset(); // a smaller one under way is cancelled
    auto next = std::make_shared<Job>();
    next->scale = scale;
    Job* raw = next.get();
    std::shared_ptr<const ColouringPage> source = page;
    next->thread = std::thread([raw, source] {
        raw->result = source->Rasterise(raw->scale, &raw->cancel);
        raw->done = true;
    });
    job = std::move(next);
}

void PageRaster::FinishUpgrade() {
    std::shared_ptr<Job> finished = std::move(job);
    if (finished->thread.joinable()) finished->thread.join();
    for (const std::string& problem : finished->result.problems)
        Debug::LogWarning("Picture \"" + page->name + "\": " + problem);
    if (finished->result.scale > rasterScale) Apply(std::move(finished->result));
}

double PageRaster::Capped(double wanted) {
    if (!page || !page->ok) return 0;
    const double scale = page->FitScale(wanted);
    if (scale > 0 && scale < wanted * 0.999 && !*budgetReported) {
        *budgetReported = true;
        const RectInt got = page->document->RasterSize(scale);
        auto side = [wanted](double length) { return std::to_string(int64_t(std::ceil(length * wanted))); };
        Debug::LogWarning("Picture \"" + page->name + "\": a " + side(page->width) + "x" +
                          side(page->height) + " raster is over the memory budget; drawn at " +
                          std::to_string(got.width) + "x" + std::to_string(got.height));
    }
    return scale;
}

void PageRaster::RasteriseAt(double wanted) {
    const double scale = Capped(wanted);
    if (!(scale > 0) || scale <= rasterScale) return; // capped at what is shown already
    job.reset();
    ColouringPage::Raster raster = page->Rasterise(scale);
    for (const std::string& problem : raster.problems)
        Debug::LogWarning("Picture \"" + page->name + "\": " + problem);
    if (raster.scale > 0) Apply(std::move(raster));
}

void PageRaster::Apply(ColouringPage::Raster&& raster) {
    Transform* root = transform();
    const float ppu = float(documentPixelsPerUnit * raster.scale);
    const float halfW = raster.width * 0.5f, halfH = raster.height * 0.5f;
    if (Transform* parts = root->Find(ColouringPage::kPartsGroupId)) {
        // Children are matched by name; an id that is missing among them is skipped.
        for (size_t i = 0; i < page->parts.size() && i < raster.parts.size(); ++i) {
            Transform* child = parts->Find(page->parts[i].id);
            if (!child) continue;
            SvgElementRaster& part = raster.parts[i];
            const RectInt& p = part.placement;
            auto* renderer = child->GetComponent<SpriteRenderer>();
            auto* collider = child->GetComponent<AlphaMaskCollider2D>();
            std::shared_ptr<const AlphaMask> mask = part.image.Empty() ? nullptr : MaskOf(part.image);
            std::shared_ptr<Sprite> sprite = SpriteOf(std::move(part.image), ppu, page->parts[i].id);
            if (sprite)
                child->localPosition = {(p.x + p.width * 0.5f - halfW) / ppu,
                                        (halfH - p.y - p.height * 0.5f) / ppu, child->localPosition.z};
            if (renderer) renderer->sprite = sprite;
            if (collider) {
                collider->mask = std::move(mask);
                collider->area = sprite ? sprite->localRect() : Rect{};
            }
        }
    }
    if (Transform* outline = root->Find("Outline"))
        if (auto* renderer = outline->GetComponent<SpriteRenderer>())
            renderer->sprite = SpriteOf(std::move(raster.outline), ppu, "Outline");
    rasterScale = raster.scale;
}

void PageRaster::Release() {
    job.reset();
    if (rasterScale == 0) return;
    rasterScale = 0;
    Transform* root = transform();
    if (!root) return;
    if (Transform* parts = root->Find(ColouringPage::kPartsGroupId))
        for (Transform* child : parts->Children()) {
            if (auto* renderer = child->GetComponent<SpriteRenderer>()) renderer->sprite = nullptr;
            if (auto* collider = child->GetComponent<AlphaMaskCollider2D>()) collider->mask = nullptr;
        }
    if (Transform* outline = root->Find("Outline"))
        if (auto* renderer = outline->GetComponent<SpriteRenderer>()) renderer->sprite = nullptr;
}

} // namespace Korvane::Crellune::Logic
