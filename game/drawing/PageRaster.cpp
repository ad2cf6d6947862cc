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
constexpr double kHeadroom = 1.1;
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
    std::vector<std::shared_ptr<const AlphaMask>> masks; // made on the worker too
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

double PageRaster::ShownScale(double* sharpest) const {
    if (sharpest) *sharpest = 0;
    const Transform* root = transform();
    if (!root || !page || !page->ok || !(documentPixelsPerUnit > 0)) return 0;
    // Measured on what draws: the parts' group (a thumbnail may scale the children, not the root),
    // or the outline of a copy without parts (the album's thumbnails).
    const Transform* drawn = root->Find(ColouringPage::kPartsGroupId);
    if (!drawn) drawn = root->Find("Outline");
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
        // A camera showing a picture cache (its own or another's) sees no more than it holds.
        double ppu = camera->PixelsPerUnit(), most = HUGE_VAL;
        if (camera->pictureCache.enabled)
            most = camera->pictureCache.pixelsPerUnit;
        else if (const Camera* source = camera->pictureSource.Get(); source && source->pictureCache.enabled)
            most = source->pictureCache.pixelsPerUnit;
        ppu = std::min(ppu, most);
        best = std::max(best, ppu * double(unitsPerDocPixel));
        if (sharpest) *sharpest = std::max(*sharpest, most * double(unitsPerDocPixel));
    }
    return std::isfinite(best) ? best : 0;
}

void PageRaster::OnPreRender() {
    if (job && job->done) FinishUpgrade();
    double sharpest = 0;
    const double shown = ShownScale(&sharpest);
    if (!(shown > 0)) return;
    if (!base) {
        RasteriseAt(shown);
        return;
    }
    // Back at (or below) the size first shown: the base raster's masks again (the parts never
    // stopped drawing it there). The sharper one stays as the parts' detail while the page is
    // shown: the magnifier comes and goes with every stroke, and making it anew each time would
    // leave the lens soft for its first moments and redraw its picture twice a stroke. One under
    // way goes on for the same reason: a stroke is often over before the raster is done, and
    // dropping it then made it again at every stroke, never to be finished.
    if (shown <= base->scale * kTolerance) {
        Show(base);
        return;
    }
    if (zoomed) Show(zoomed);
    if (zoomed && shown <= zoomed->scale * kTolerance) return;
    // Sharper on the worker; one at a time, and only if the one under way is not enough.
    if (job && shown <= job->scale * kTolerance) return;
    // The headroom stops at what the cameras can show (a picture cache's resolution).
    const double scale = Capped(std::min(shown * kHeadroom, std::max(shown, sharpest)));
    if (scale > std::max(base->scale, zoomed ? zoomed->scale : 0.0) && (!job || scale > job->scale))
        StartUpgrade(scale);
}

void PageRaster::StartUpgrade(double scale) {
    job.reset(); // a smaller one under way is cancelled
    auto next = std::make_shared<Job>();
    next->scale = scale;
    Job* raw = next.get();
    std::shared_ptr<const ColouringPage> source = page;
    next->thread = std::thread([raw, source] {
        raw->result = source->Rasterise(raw->scale, &raw->cancel);
        for (const SvgElementRaster& part : raw->result.parts)
            raw->masks.push_back(part.image.Empty() ? nullptr : MaskOf(part.image));
        raw->done = true;
    });
    job = std::move(next);
}

void PageRaster::FinishUpgrade() {
    std::shared_ptr<Job> finished = std::move(job);
    if (finished->thread.joinable()) finished->thread.join();
    for (const std::string& problem : finished->result.problems)
        Debug::LogWarning("Picture \"" + page->name + "\": " + problem);
    if (finished->result.scale > 0)
        zoomed = MakeLook(std::move(finished->result), std::move(finished->masks));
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
    if (!(scale > 0) || (base && scale <= base->scale)) return; // capped at what is there already
    job.reset();
    zoomed.reset();
    ColouringPage::Raster raster = page->Rasterise(scale);
    for (const std::string& problem : raster.problems)
        Debug::LogWarning("Picture \"" + page->name + "\": " + problem);
    if (raster.scale <= 0) return;
    base = MakeLook(std::move(raster));
    Show(base);
}

std::shared_ptr<PageRaster::Look>
PageRaster::MakeLook(ColouringPage::Raster&& raster,
                     std::vector<std::shared_ptr<const AlphaMask>> masks) const {
    auto look = std::make_shared<Look>();
    look->scale = raster.scale;
    const float ppu = float(documentPixelsPerUnit * raster.scale);
    const float halfW = raster.width * 0.5f, halfH = raster.height * 0.5f;
    look->parts.resize(raster.parts.size());
    for (size_t i = 0; i < raster.parts.size() && i < page->parts.size(); ++i) {
        SvgElementRaster& part = raster.parts[i];
        Look::Part& out = look->parts[i];
        if (part.image.Empty()) continue;
        const RectInt& p = part.placement;
        out.position = {(p.x + p.width * 0.5f - halfW) / ppu, (halfH - p.y - p.height * 0.5f) / ppu};
        out.mask = i < masks.size() ? std::move(masks[i]) : MaskOf(part.image);
        out.sprite = SpriteOf(std::move(part.image), ppu, page->parts[i].id);
    }
    look->outline = SpriteOf(std::move(raster.outline), ppu, "Outline");
    return look;
}

void PageRaster::Show(const std::shared_ptr<Look>& next) {
    if (!next || (shown == next && shownDetail == zoomed)) return;
    shown = next;
    shownDetail = zoomed;
    // The parts always draw the base raster; the sharper one is their detail, drawn by views that
    // would magnify the base (zoomed in, the magnifier). The masks are those of what is used now.
    const Look& drawn = base ? *base : *next;
    Look* detail = zoomed.get();
    if (detail) MakeDetails(drawn, *detail);
    Transform* root = transform();
    if (Transform* parts = root->Find(ColouringPage::kPartsGroupId)) {
        // Children are matched by name; an id that is missing among them is skipped.
        for (size_t i = 0; i < page->parts.size() && i < drawn.parts.size(); ++i) {
            Transform* child = parts->Find(page->parts[i].id);
            if (!child) continue;
            const Look::Part& part = drawn.parts[i];
            const std::shared_ptr<Sprite> partDetail =
                detail && i < detail->details.size() ? detail->details[i] : nullptr;
            if (part.sprite)
                child->localPosition = {part.position.x, part.position.y, child->localPosition->z};
            if (auto* renderer = child->GetComponent<SpriteRenderer>()) {
                renderer->sprite = part.sprite;
                renderer->detailSprite = partDetail;
            }
            if (auto* collider = child->GetComponent<AlphaMaskCollider2D>()) {
                const bool sharp = next.get() == detail && partDetail && i < next->parts.size();
                collider->mask = sharp ? next->parts[i].mask : part.mask;
                collider->area = sharp         ? partDetail->localRect()
                                 : part.sprite ? part.sprite->localRect()
                                               : Rect{};
            }
        }
    }
    if (Transform* outline = root->Find("Outline"))
        if (auto* renderer = outline->GetComponent<SpriteRenderer>()) {
            renderer->sprite = drawn.outline;
            renderer->detailSprite = detail ? detail->outline : nullptr; // both centred on the page
        }
}

void PageRaster::MakeDetails(const Look& drawn, Look& sharp) const {
    if (sharp.detailsOf == &drawn) return;
    sharp.detailsOf = &drawn;
    sharp.details.assign(sharp.parts.size(), nullptr);
    for (size_t i = 0; i < sharp.parts.size() && i < drawn.parts.size(); ++i) {
        const Look::Part& from = drawn.parts[i];
        const Look::Part& to = sharp.parts[i];
        if (!from.sprite || !to.sprite) continue;
        // The part's object sits where the base raster puts it; the pivot moves the sharper
        // picture to where its own raster puts it.
        const Rect r = to.sprite->rect();
        const float ppu = to.sprite->pixelsPerUnit();
        const Vector2 pivot{0.5f - (to.position.x - from.position.x) * ppu / r.width,
                            0.5f - (to.position.y - from.position.y) * ppu / r.height};
        auto sprite = Sprite::Create(to.sprite->texture(), r, pivot, ppu);
        sprite->name = to.sprite->name;
        sharp.details[i] = std::move(sprite);
    }
}

void PageRaster::Release() {
    job.reset();
    if (!base && !zoomed) return;
    base.reset();
    zoomed.reset();
    shown.reset();
    shownDetail.reset();
    Transform* root = transform();
    if (!root) return;
    if (Transform* parts = root->Find(ColouringPage::kPartsGroupId))
        for (Transform* child : parts->Children()) {
            if (auto* renderer = child->GetComponent<SpriteRenderer>()) {
                renderer->sprite = nullptr;
                renderer->detailSprite = nullptr;
            }
            if (auto* collider = child->GetComponent<AlphaMaskCollider2D>()) collider->mask = nullptr;
        }
    if (Transform* outline = root->Find("Outline"))
        if (auto* renderer = outline->GetComponent<SpriteRenderer>()) {
            renderer->sprite = nullptr;
            renderer->detailSprite = nullptr;
        }
}

} // namespace Korvane::Crellune::Logic
