/*
 * Both entry points end in BuildNamed, which refuses a picture that is not ok, settles the scale,
 * then creates the root, the parts and the outline. It consumes its picture, moving the images
 * out, so Load hands over its own and Build passes a copy to leave the caller's intact. The scale
 * is worked out first because sprite sizes and part positions both depend on it.
 */
#include "engine/render/PictureObjects.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/physics2d/SpriteMaskCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
GameObject* NewObject(const std::string& name, Transform* parent, const PictureObjectSettings& s) {
    GameObject* o = s.asTemplate ? GameObject::CreateTemplate(name, parent) : GameObject::Create(name, parent);
    if (o) o->layer = s.layer;
    return o;
}

// An empty image still gets a renderer with its sorting set, only without a sprite.
SpriteRenderer* AddSprite(GameObject* o, Image image, float ppu, int order, const PictureObjectSettings& s) {
    auto* r = o->AddComponent<SpriteRenderer>();
    if (!image.Empty()) {
        auto texture = Texture2D::FromImage(std::move(image));
        texture->mipmaps = s.mipmaps;
        r->sprite = Sprite::Create(std::move(texture), {0.5f, 0.5f}, ppu);
        r->sprite->name = o->name;
    }
    r->sortingLayerID = s.sortingLayerID;
    r->sortingOrder = order;
    return r;
}

// The picture's large images move into the textures uncopied.
GameObject* BuildNamed(SvgPicture&& picture, const PictureObjectSettings& settings, const std::string& fallbackName,
                       const std::string& source) {
    if (!picture.ok) {
        Log(LogLevel::Error, "Cannot build picture \"" + source + "\": " + picture.error);
        return nullptr;
    }
    const float ppu = PictureObjects::PixelsPerUnit(picture, settings);
    const float halfW = picture.width * 0.5f, halfH = picture.height * 0.5f;

    GameObject* root = NewObject(settings.name.empty() ? fallbackName : settings.name, settings.parent, settings);
    if (!root) return nullptr;
    GameObject* parts = NewObject("Parts", root->transform(), settings);
    for (SvgPart& part : picture.parts) {
        GameObject* o = NewObject(part.id, parts->transform(), settings);
        const RectInt& p = part.placement;
        // Raster y grows downwards and world y upwards, hence the swapped signs. In a 200x100
        // picture at 100 pixels per unit, a 40x20 part at (20, 10) goes to x = (20 + 20 - 100) /
        // 100 = -0.6 and y = (50 - 10 - 10) / 100 = 0.3.
        o->transform()->localPosition = {(p.x + p.width * 0.5f - halfW) / ppu, (halfH - p.y - p.height * 0.5f) / ppu, 0};
        AddSprite(o, std::move(part.image), ppu, settings.partsSortingOrder, settings);
        o->AddComponent<SpriteMaskCollider2D>();
    }
    GameObject* outline = NewObject("Outline", root->transform(), settings);
    AddSprite(outline, std::move(picture.outline), ppu, settings.outlineSortingOrder, settings);
    return root;
}
} // namespace

float PictureObjects::PixelsPerUnit(const SvgPicture& picture, const PictureObjectSettings& settings) {
    // Infinity passes the > 0 test and would give a scale of 0, which positions are divided by;
    // NaN already fails the comparison. A picture without height falls through to pixelsPerUnit.
    if (settings.worldHeight > 0 && std::isfinite(settings.worldHeight) && picture.height > 0)
        return float(picture.height) / settings.worldHeight;
    if (settings.pixelsPerUnit > 0 && std::isfinite(settings.pixelsPerUnit)) return settings.pixelsPerUnit;
    Debug::LogWarning("PictureObjects: pixelsPerUnit must be positive; using 100");
    return 100;
}

GameObject* PictureObjects::Build(const SvgPicture& picture, const PictureObjectSettings& settings) {
    return BuildNamed(SvgPicture(picture), settings, "Picture", "(in memory)");
}

GameObject* PictureObjects::Load(const std::string& path, const PictureObjectSettings& settings) {
    SvgPicture picture = SvgPicture::Load(path, settings.rasterScale);
    if (!picture.ok) {
        // The loader's own text may already name the file; say it once, plainly.
        std::string reason = picture.error;
        // rfind from position 0 matches only at the start, and the 2 covers the colon and space:
        // for a.svg, "a.svg: bad header" becomes "bad header". The next test runs on the stripped
        // text, so it matches with or without the prefix.
        if (reason.rfind(path + ": ", 0) == 0) reason = reason.substr(path.size() + 2);
        if (reason == "cannot read " + path) reason = "the file cannot be read";
        Log(LogLevel::Error, "Cannot load picture \"" + path + "\": " + reason);
        return nullptr;
    }
    for (const std::string& w : picture.warnings) Log(LogLevel::Warning, "Picture \"" + path + "\": " + w);
    // The stem of art/cat.svg is cat, used only when settings.name is empty.
    return BuildNamed(std::move(picture), settings, std::filesystem::path(path).stem().string(), path);
}

} // namespace Korvane::Engine
