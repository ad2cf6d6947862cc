/*
 * Builds the object tree of a colouring page with empty renderers and colliders, leaving the
 * pixels to PageRaster. Load parses the file and hands the result to Build, which rejects an
 * unusable page before it creates any object. Build then settles the scale, makes the root, the
 * parts and the outline, and gives PageRaster the page and that scale. PageRaster later finds the
 * children by name, so the names given here must match the ones it looks up.
 */
#include "game/drawing/PageObjects.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/physics2d/AlphaMaskCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/drawing/PageRaster.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// The layer is set on each object separately; PageRaster tests the root's layer against the
// cameras' culling masks.
GameObject* NewObject(const std::string& name, Transform* parent, const PageObjectSettings& s) {
    GameObject* o =
        s.asTemplate ? GameObject::CreateTemplate(name, parent) : GameObject::Create(name, parent);
    if (o) o->layer = s.layer;
    return o;
}

SpriteRenderer* AddRenderer(GameObject* o, int layerID, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sortingLayerID = layerID;
    r->sortingOrder = order;
    return r;
}
} // namespace

GameObject* PageObjects::Build(std::shared_ptr<const ColouringPage> page,
                               const PageObjectSettings& settings) {
    if (!page || !page->ok) {
        const std::string name = page ? page->name : std::string("(none)");
        std::string reason = page ? page->error : std::string("no page");
        // File errors already name the file; say it once.
        if (reason.rfind(name + ": ", 0) == 0) reason.erase(0, name.size() + 2);
        Debug::LogError("Cannot load picture \"" + name + "\": " + reason);
        return nullptr;
    }
    for (const std::string& w : page->warnings)
        Debug::LogWarning("Picture \"" + page->name + "\": " + w);
    float ppu = settings.documentPixelsPerUnit;
    // The negated test also catches NaN, which a plain ppu <= 0 would let through to the divisions
    // below.
    if (!(ppu > 0) || !std::isfinite(ppu)) {
        Debug::LogWarning("PageObjects: documentPixelsPerUnit must be positive; using 100");
        ppu = 100;
    }
    const std::string name =
        settings.name.empty() ? std::filesystem::path(page->name).stem().string() : settings.name;
    GameObject* root = NewObject(name, settings.parent, settings);
    if (!root) return nullptr;
    root->AddComponent<UI::RectTransform>()->SetSizeDelta(
        {float(page->width) / ppu, float(page->height) / ppu});
    GameObject* parts = NewObject(ColouringPage::kPartsGroupId, root->transform(), settings);
    for (const ColouringPage::Part& part : page->parts) {
        GameObject* o = NewObject(part.id, parts->transform(), settings);
        // Placed at its document centre until its raster places it to the pixel.
        const Rect& b = part.bounds;
        // Document y runs downwards and world y upwards, hence the swapped signs. On an 800x600
        // page at 100 pixels per unit, bounds at (100, 50) sized 200x100 give (-2, 2).
        o->transform()->localPosition = {(b.x + b.width * 0.5f - float(page->width) * 0.5f) / ppu,
                                         (float(page->height) * 0.5f - b.y - b.height * 0.5f) / ppu, 0};
        AddRenderer(o, settings.partsSortingLayerID, settings.partsSortingOrder);
        o->AddComponent<AlphaMaskCollider2D>();
    }
    GameObject* outline = NewObject("Outline", root->transform(), settings);
    AddRenderer(outline, settings.outlineSortingLayerID, settings.outlineSortingOrder);
    auto* raster = root->AddComponent<PageRaster>();
    // The page is moved only now, as the loops above still read it. The checked ppu goes along
    // with it, so raster positions agree with the root's size.
    raster->page = std::move(page);
    raster->documentPixelsPerUnit = ppu;
    return root;
}

GameObject* PageObjects::Load(const std::string& path, const PageObjectSettings& settings) {
    return Build(std::make_shared<const ColouringPage>(ColouringPage::Load(path)), settings);
}

} // namespace Korvane::Crellune::Logic
