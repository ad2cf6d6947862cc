/*
 * Building blocks the scene builders share: cameras, canvases, UI objects with their images,
 * labels and buttons, and the sprites and sounds they show. Sprite requests all end in
 * CachedSprite, which draws a picture on the first request for its key and hands out the same
 * sprite afterwards. Sounds are kept in the same way, by path. UI pieces are made by UIObject
 * first, and the Add functions then put components on the object it returns.
 */
#include "content/scenes/SceneKit.h"

#include <map>

#include "content/scenes/PointerCursor.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgDocument.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/shell/AudioScriptSources.h"
#include "game/shell/SingletonManager.h"

namespace Korvane::Crellune::Logic::SceneKit {

using namespace Korvane::Engine;
using UI::RectTransform;

namespace {
// One cache per content root, so sprites always come from the files in use.
std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, std::map<std::string, SpritePtr>> caches;
    return caches[ContentRoot()];
}

// An empty image gives a null sprite, which CachedSprite stores like any other result.
SpritePtr ToSprite(Image image, const std::string& name, Vector2 pivot, float ppu) {
    if (image.Empty()) return nullptr;
    auto sprite = Sprite::Create(Texture2D::FromImage(std::move(image)), pivot, ppu);
    sprite->name = name;
    return sprite;
}
} // namespace

// A negative id means the name is unknown; the layer is then added, so callers can use a name
// without defining it first.
int SortingLayerId(const std::string& name) {
    int id = SortingLayer::NameToID(name);
    return id >= 0 ? id : SortingLayer::Add(name);
}

void DefineLayers() {
    // Checked by name first, so each scene can call this again without defining the layer twice.
    if (LayerMask::NameToLayer("MiddleCamera") < 0) LayerMask::Define(8, "MiddleCamera");
    // Listed from bottom to top, the order in which the layers are meant to cover each other; keep
    // it when adding one.
    SortingLayerId("Outline");
    SortingLayerId("UI");
    SortingLayerId("Cursor");
}

Camera* MakeCamera(const Color& background) {
    GameObject* o = GameObject::Create("Main Camera");
    o->tag = "MainCamera";
    o->transform()->localPosition = {0, 0, -10};
    Camera* camera = o->AddComponent<Camera>();
    // Half the visible height: 5 shows 10 world units from top to bottom.
    camera->orthographicSize = 5;
    camera->backgroundColor = background;
    o->AddComponent<AudioListener>();
    return camera;
}

Transform* MakeCanvas(const std::string& name, Camera* camera, const std::string& sortingLayer,
                      int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<RectTransform>();
    auto* canvas = o->AddComponent<UI::Canvas>();
    canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    canvas->sortingLayerID = SortingLayerId(sortingLayer);
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->AddComponent<UI::CanvasScaler>();
    scaler->uiScaleMode = UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
    // 1 makes the scale follow the window's height alone: at twice the reference height everything
    // is twice as large, whatever the width.
    scaler->matchWidthOrHeight = 1;
    return o->transform();
}

GameObject* UIObject(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 position, Vector2 size) {
    // A child of a template has to be a template too, or a live object would end up inside it.
    GameObject* o = parent && parent->gameObject()->IsTemplate() ? GameObject::CreateTemplate(name, parent)
                                                                 : GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    // The position is measured from the anchors to the pivot, so both are set before it.
    rect->SetAnchoredPosition(position);
    return o;
}

UI::Image* AddImage(GameObject* o, const SpritePtr& sprite, const Color& color) {
    auto* image = o->AddComponent<UI::Image>();
    image->sprite = sprite;
    image->color = color;
    // Without a sprite the image is a plain coloured panel and has to fill its whole rectangle, so
    // the aspect is kept only when there is a picture.
    image->preserveAspect = sprite != nullptr;
    return image;
}

UI::Button* AddButton(GameObject* o, std::function<void()> onClick) {
    auto* button = o->AddComponent<UI::Button>();
    // An empty function is not registered, so a press never tries to call it; the caller can still
    // add listeners to the returned button.
    if (onClick) button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

UI::Text* AddText(GameObject* o, const std::string& text, int fontSize, const Color& color) {
    auto* label = o->AddComponent<UI::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->fontStyle = UI::FontStyle::Bold;
    label->alignment = UI::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->color = color;
    // Labels let presses through to whatever lies beneath them, such as the button they are
    // written on.
    label->raycastTarget = false;
    return label;
}

void AddShadow(GameObject* o, float distance, float alpha) {
    auto* shadow = o->AddComponent<UI::Shadow>();
    shadow->effectColor = {0.1f, 0.12f, 0.2f, alpha};
    // The y axis points up, so a distance of 3 becomes {3, -3}: right and down.
    shadow->effectDistance = {distance, -distance};
}

Image ContentImage(const std::string& relative, int size) {
    std::string error;
    Image image = RasteriseSvg(ContentPath(relative), size, size, &error);
    if (image.Empty()) LogContentError(error, "Cannot draw " + relative + ": " + error);
    return image;
}

// On a hit, draw, pivot, pixelsPerUnit and name are all ignored, so the key must differ wherever
// any of the first three does. A null result is kept as well: a picture that fails is drawn, and
// its error reported, once per content root.
SpritePtr CachedSprite(const std::string& key, const std::function<Image()>& draw, Vector2 pivot,
                       float pixelsPerUnit, const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    return cache[key] = ToSprite(draw(), name.empty() ? key : name, pivot, pixelsPerUnit);
}

SpritePtr SvgSprite(const std::string& relative, int size, float pixelsPerUnit, const std::string& name) {
    // Size and scale are part of the key, for example "assets/icons/icon-home.svg@128/200.000000".
    // The name is not, so the first caller's name stays on the sprite.
    return CachedSprite(
        relative + "@" + std::to_string(size) + "/" + std::to_string(pixelsPerUnit),
        [&] { return ContentImage(relative, size); }, {0.5f, 0.5f}, pixelsPerUnit,
        name.empty() ? relative : name);
}

SpritePtr IconSprite(const std::string& name, int size, float pixelsPerUnit) {
    return SvgSprite("assets/icons/" + name + ".svg", size, pixelsPerUnit, name);
}

SpritePtr SvgTextSprite(const std::string& key, const std::string& svg, int size, Vector2 pivot,
                        float pixelsPerUnit) {
    return CachedSprite(
        key,
        [&] {
            std::string error;
            Image image = RasteriseSvgFromMemory(svg, size, size, &error);
            if (image.Empty()) Debug::LogError("Cannot draw the built-in picture " + key + ": " + error);
            return image;
        },
        pivot, pixelsPerUnit);
}

SpritePtr ArrowCursorSprite() {
    const char* svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg"
        R"svg(<g transform="translate(6 4) scale(1.25)">)svg"
        R"svg(<path d="M0,0 L0,34 L8,27 L14,41 L20,38 L14,25 L25,25 Z" fill="#ffffff" stroke="#2d3142")svg"
        R"svg( stroke-width="2.6" stroke-linejoin="round"/></g></svg>)svg";
    // The pivot is the arrow's tip, at (6, 4) in the drawing. SVG counts y downwards and the pivot
    // upwards, so it becomes {0.09375, 0.9375}. The key differs from the game scene's "#arrow",
    // which has another rotation and pivot; a shared key would return whichever was made first.
    return SvgTextSprite("#album-arrow", svg, 64, {6.0f / 64, 1 - 4.0f / 64}, 100);
}

void AddPointerCursor() {
    GameObject* cursor = GameObject::Create("Cursor");
    auto* renderer = cursor->AddComponent<SpriteRenderer>();
    renderer->sprite = ArrowCursorSprite();
    renderer->sortingLayerID = SortingLayerId("Cursor");
    renderer->sortingOrder = 1;
    cursor->AddComponent<PointerCursor>();
}

void AddManagerFactory() {
    // Templates live as long as the engine: made once per engine, found again by handle.
    static Ref<GameObject> audioSources;
    if (!audioSources) {
        GameObject* t = GameObject::CreateTemplate("AudioSources");
        t->AddComponent<AudioScriptSources>();
        t->AddComponent<AudioSource>()->playOnAwake = false;
        audioSources = t;
    }
    // The manager object is new on each call, while the template it is given is shared.
    GameObject::Create("SingletonManager")->AddComponent<SingletonManager>()->values = {audioSources};
}

std::shared_ptr<AudioClip> Sound(const std::string& relative) {
    // A sound that cannot be loaded stays null and is named once.
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    // The full path is the key, so a changed content root loads its own file instead of reusing
    // the old sound.
    const std::string path = ContentPath(relative);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    return cache[path] = AudioClip::Load(path);
}

// Does nothing when the audio object does not exist yet, has no source, or the clip failed to
// load, so callers need no checks.
void PlayUISound(const std::shared_ptr<AudioClip>& clip) {
    AudioScriptSources* sources = AudioScriptSources::audioSourcesInstance.Get();
    AudioSource* source = sources ? sources->GetComponent<AudioSource>() : nullptr;
    if (source && clip) source->PlayOneShot(clip);
}

} // namespace Korvane::Crellune::Logic::SceneKit
