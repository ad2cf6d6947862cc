// The drawing scene "Game": a picture in the middle, the tool bar on the left (two fill tools and
// the hand, then the four line thicknesses), the colours of the current tool on the right, and
// along the top undo / redo and the picture stepper (previous, counter "ShapeOrder", next).
//
// Layout is authored for a 1280 x 800 screen and scales with the window's height; the pictures
// follow the free middle (PictureFrame). Sorting layers, bottom to top: the picture's parts
// ("Default"), its outline, the UI canvas (drawn by the main camera), the cursor.
//
// What survives scene changes is built only on the first visit: the catalogue (ShapesManager),
// the canvas with the picture copies (ShapesCanvas) and the drawing canvas whose "DrawingArea"
// holds every picture's drawing state.
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/PictureFrame.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/PictureObjects.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgPicture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using UI::RectTransform;

namespace {

// ---------------------------------------------------------------- authored values

struct Paint {
    const char* name;
    Color color;
};
// The twelve colours both fill tools share, in the same order (so the tools' icons follow the
// index picked in either of them).
const Paint kPalette[] = {
    {"Red", {0.929f, 0.192f, 0.231f, 1}},    {"Orange", {0.992f, 0.553f, 0.153f, 1}},
    {"Yellow", {1.000f, 0.851f, 0.239f, 1}}, {"Lime", {0.620f, 0.839f, 0.263f, 1}},
    {"Green", {0.169f, 0.651f, 0.365f, 1}},  {"Sky", {0.376f, 0.784f, 0.957f, 1}},
    {"Blue", {0.196f, 0.404f, 0.851f, 1}},   {"Purple", {0.549f, 0.361f, 0.847f, 1}},
    {"Pink", {0.976f, 0.545f, 0.733f, 1}},   {"Brown", {0.588f, 0.392f, 0.235f, 1}},
    {"Peach", {1.000f, 0.800f, 0.643f, 1}},  {"Charcoal", {0.255f, 0.275f, 0.322f, 1}},
};

const char* const kPictures[] = {"house", "cat", "fish", "flower", "car", "rocket"};
// Pictures are rasterised sharp enough for 2.5x zoom; mip levels keep them smooth at 1x.
constexpr float kPictureRasterScale = 2.5f;

constexpr float kReferenceWidth = 1280, kReferenceHeight = 800;
constexpr float kToolBarWidth = 128, kPaletteWidth = 232, kTopBarHeight = 88;
const Color kBackground{0.925f, 0.941f, 0.965f, 1};
const Color kPanel{1, 1, 1, 0.96f};
const Color kInk{0.176f, 0.192f, 0.259f, 1};

// ---------------------------------------------------------------- assets (cached per process)

// A file that cannot be drawn is named once, however many sprites ask for it.
Image Rasterise(const std::string& relative, int size) {
    static std::set<std::string> reported;
    std::string error;
    const std::string path = ContentPath(relative);
    Image image = RasteriseSvg(path, size, size, &error);
    if (image.Empty() && reported.insert(path).second)
        Debug::LogError("Game scene: cannot draw " + relative + ": " + error);
    return image;
}

Image RasteriseText(const std::string& svg, int size) {
    std::string error;
    Image image = RasteriseSvgFromMemory(svg, size, size, &error);
    if (image.Empty()) Debug::LogError("Game scene: cannot draw a built-in picture: " + error);
    return image;
}

SpriteAsset MakeSprite(Image image, const std::string& name, Vector2 pivot = {0.5f, 0.5f}, float ppu = 100) {
    if (image.Empty()) return nullptr;
    auto sprite = Sprite::Create(Texture2D::FromImage(std::move(image)), pivot, ppu);
    sprite->name = name;
    return sprite;
}

// One cache per content root, so sprites always come from the files in use.
std::map<std::string, SpriteAsset>& SpriteCache() {
    static std::map<std::string, std::map<std::string, SpriteAsset>> caches;
    return caches[ContentRoot()];
}

SpriteAsset IconSprite(const std::string& icon, int size = 128, float ppu = 200) {
    std::string key = icon + "@" + std::to_string(size);
    auto& cache = SpriteCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    return cache[key] = MakeSprite(Rasterise("assets/icons/" + icon + ".svg", size), icon, {0.5f, 0.5f}, ppu);
}

// A tool icon with its colour mask tinted and laid over it (straight alpha, "over").
SpriteAsset TintedIconSprite(const std::string& icon, const Paint& paint) {
    std::string key = icon + "/" + paint.name;
    auto& cache = SpriteCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Image base = Rasterise("assets/icons/" + icon + ".svg", 128);
    Image mask = Rasterise("assets/icons/" + icon + "-tint.svg", 128);
    if (!base.Empty() && mask.Width() == base.Width() && mask.Height() == base.Height()) {
        Color32 tint = ToColor32(paint.color);
        for (size_t i = 0; i < base.Pixels().size(); ++i) {
            Color32& dst = base.Pixels()[i];
            float sa = mask.Pixels()[i].a / 255.0f, da = dst.a / 255.0f;
            float oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            auto mix = [&](uint8_t s, uint8_t d) {
                return static_cast<uint8_t>((s * sa + d * da * (1 - sa)) / oa + 0.5f);
            };
            dst = {mix(tint.r, dst.r), mix(tint.g, dst.g), mix(tint.b, dst.b), static_cast<uint8_t>(oa * 255 + 0.5f)};
        }
    }
    return cache[key] = MakeSprite(std::move(base), key, {0.5f, 0.5f}, 200);
}

// The arrow cursor. The game manager turns it by 300 degrees, so it is drawn pointing left and
// ends up as the usual up-left pointer; its tip is the pivot.
SpriteAsset ArrowSprite() {
    auto& cache = SpriteCache();
    if (auto it = cache.find("#arrow"); it != cache.end()) return it->second;
    const char* svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg"
        R"svg(<g transform="translate(6 26) scale(1.25) rotate(-60)">)svg"
        R"svg(<path d="M0,0 L0,34 L8,27 L14,41 L20,38 L14,25 L25,25 Z" fill="#ffffff" stroke="#2d3142")svg"
        R"svg( stroke-width="2.6" stroke-linejoin="round"/></g></svg>)svg";
    return cache["#arrow"] = MakeSprite(RasteriseText(svg, 64), "arrow", {6.0f / 64, 1 - 26.0f / 64}, 100);
}

// A thickness choice: a white dot of `diameter` pixels in a 64-pixel square (tinted in code).
SpriteAsset DotSprite(int diameter) {
    std::string key = "#dot" + std::to_string(diameter);
    auto& cache = SpriteCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    char svg[256];
    std::snprintf(svg, sizeof svg,
                  R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg"
                  R"svg(<circle cx="32" cy="32" r="%d" fill="#ffffff"/></svg>)svg",
                  diameter / 2);
    return cache[key] = MakeSprite(RasteriseText(svg, 64), key);
}

// A sound that cannot be loaded stays null (and is named once) for every tool that plays it.
AudioClipAsset Clip(const std::string& relative) {
    static std::map<std::string, AudioClipAsset> cache;
    const std::string path = ContentPath(relative);
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    return cache[path] = AudioClip::Load(path);
}

// Read once per process (the catalogue survives), so nothing keeps the rasters after the build.
SvgPicture LoadPicture(const std::string& name) {
    SvgPicture picture = SvgPicture::Load(ContentPath("assets/pictures/" + name + ".svg"), kPictureRasterScale);
    if (!picture.ok) Debug::LogError("Game scene: picture " + name + " cannot be read: " + picture.error);
    for (const std::string& w : picture.warnings) Debug::LogWarning("Game scene: picture " + name + ": " + w);
    return picture;
}

std::shared_ptr<AnimatorController> SelectionController() {
    static const auto controller = [] {
        auto normal = std::make_shared<AnimationClip>("Normal");
        normal->AnimateScale("", {{0, Vector3::one()}});
        auto selected = std::make_shared<AnimationClip>("Selected");
        selected->AnimateScale("", {{0, Vector3::one()}, {0.08f, {1.22f, 1.22f, 1}}, {0.16f, {1.15f, 1.15f, 1}}});
        auto c = std::make_shared<AnimatorController>("Selection");
        c->AddParameter("RunScale", AnimatorControllerParameterType::Bool);
        c->AddState("Normal", normal);
        c->AddState("Selected", selected);
        c->AddTransition("Normal", "Selected").When(AnimatorConditionMode::If, "RunScale");
        c->AddTransition("Selected", "Normal").When(AnimatorConditionMode::IfNot, "RunScale");
        return c;
    }();
    return controller;
}

// ---------------------------------------------------------------- building blocks

int SortingLayerId(const std::string& name) {
    int id = SortingLayer::NameToID(name);
    return id >= 0 ? id : SortingLayer::Add(name);
}

void DefineLayers() {
    if (LayerMask::NameToLayer("MiddleCamera") < 0) LayerMask::Define(8, "MiddleCamera");
    // Added in drawing order: each lies above the ones before.
    SortingLayerId("Outline");
    SortingLayerId("UI");
    SortingLayerId("Cursor");
}

RectTransform* AddRect(GameObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                       Vector2 size) {
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

GameObject* UIObject(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    AddRect(o, anchorMin, anchorMax, pivot, position, size);
    return o;
}

UI::Image* AddImage(GameObject* o, const SpriteAsset& sprite, const Color& color = Color::white()) {
    auto* image = o->AddComponent<UI::Image>();
    image->sprite = sprite;
    image->color = color;
    image->preserveAspect = sprite != nullptr;
    return image;
}

UI::Button* AddButton(GameObject* o, std::function<void()> onClick) {
    auto* button = o->AddComponent<UI::Button>();
    button->onClick.AddPersistentListener(std::move(onClick));
    return button;
}

void AddSelectionLook(GameObject* o) {
    o->AddComponent<Animator>()->runtimeAnimatorController = SelectionController();
}

// A content template of a fill tool: the tool's icon in one colour. Templates live as long as
// the engine, so each is made once and every later visit of the scene reuses it.
GameObject* PaintTemplate(const std::string& icon, const Paint& paint) {
    static std::map<std::string, Ref<GameObject>> made; // empty again once its engine has gone
    Ref<GameObject>& cached = made[icon + "/" + paint.name];
    if (cached) return cached.Get();
    GameObject* t = GameObject::CreateTemplate(paint.name);
    cached = t;
    AddRect(t, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    AddImage(t, TintedIconSprite(icon, paint));
    t->AddComponent<UI::Button>();
    auto* shadow = t->AddComponent<UI::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.22f};
    shadow->effectDistance = {3, -3};
    AddSelectionLook(t);
    auto* content = t->AddComponent<ToolScriptContent>();
    content->gradientColor = Gradient::Solid(paint.color);
    return t;
}

Tool* MakeTool(const std::string& name, Transform* bar, int slot, const SpriteAsset& icon, Ref<UIScriptEvents> hub) {
    GameObject* o = UIObject(name, bar, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -64 - 108.0f * slot}, {92, 92});
    AddImage(o, icon);
    AddSelectionLook(o);
    Tool* tool = o->AddComponent<Tool>();
    Ref<Tool> self = tool;
    AddButton(o, [hub, self] {
        if (hub) hub->ToolClickEvent(self.Get());
    });
    tool->contentRotation = 0;
    tool->cursorRotation = 0;
    tool->sliderContentsCellSize = {96, 96};
    tool->sliderContentsSpacing = {14, 8};
    return tool;
}

Tool* MakeFillTool(const std::string& name, const std::string& icon, Transform* bar, int slot, Ref<UIScriptEvents> hub) {
    Tool* tool = MakeTool(name, bar, slot, TintedIconSprite(icon, kPalette[0]), hub);
    tool->feature = ToolFeature::Fill;
    tool->audioClip = Clip("assets/sounds/fill.wav");
    for (const Paint& paint : kPalette) tool->contents.emplace_back(PaintTemplate(icon, paint)->transform());
    return tool;
}

// The catalogue, on the first visit only: one template per picture, parts fillable.
void BuildCatalogue() {
    GameObject* o = GameObject::Create("ShapesManager");
    ShapesManager* manager = o->AddComponent<ShapesManager>();
    if (ShapesManager::instance) return; // the survivor keeps its catalogue; this copy goes
    int outline = SortingLayerId("Outline");
    for (const char* name : kPictures) {
        const SvgPicture svg = LoadPicture(name);
        if (!svg.ok) continue;
        PictureObjectSettings settings;
        settings.asTemplate = true;
        settings.name = name;
        settings.pixelsPerUnit = 100 * svg.scale; // world size independent of the raster scale
        GameObject* picture = PictureObjects::Build(svg, settings);
        if (!picture) continue;
        picture->AddComponent<RectTransform>()->SetSizeDelta({svg.width / settings.pixelsPerUnit, svg.height / settings.pixelsPerUnit});
        if (Transform* parts = picture->transform()->Find("Parts"))
            for (Transform* part : parts->Children()) part->gameObject()->AddComponent<SoShapeScriptPart>();
        if (Transform* ink = picture->transform()->Find("Outline"))
            if (auto* renderer = ink->GetComponent<SpriteRenderer>()) renderer->sortingLayerID = outline;
        manager->shapes.push_back({true, picture});
    }
}

void BuildShapesCanvas() {
    if (ShapesCanvas::instance) {
        // A later visit brings its own copy; it hands over and removes itself.
        GameObject* copy = GameObject::Create("ShapesCanvas");
        copy->AddComponent<RectTransform>();
        copy->AddComponent<UI::Canvas>()->renderMode = UI::RenderMode::WorldSpace;
        copy->AddComponent<ShapesCanvas>();
        return;
    }
    GameObject* o = GameObject::Create("ShapesCanvas");
    o->AddComponent<RectTransform>()->SetSizeDelta({0, 0});
    o->AddComponent<UI::Canvas>()->renderMode = UI::RenderMode::WorldSpace;
    GameObject* container = GameObject::Create("ShapesContainer", o->transform());
    container->AddComponent<PictureFrame>();
    o->AddComponent<ShapesCanvas>()->shapesContainer = container->transform();
}

Transform* DrawingArea() {
    if (GameObject* existing = GameObject::Find("DrawingCanvas"))
        if (Transform* area = existing->transform()->Find("DrawingArea")) return area;
    GameObject* canvas = GameObject::Create("DrawingCanvas");
    canvas->AddComponent<RectTransform>()->SetSizeDelta({0, 0});
    GameObject* area = GameObject::Create("DrawingArea", canvas->transform());
    area->AddComponent<RectTransform>()->SetSizeDelta({0, 0});
    DontDestroyOnLoad(canvas);
    return area->transform();
}

} // namespace

void BuildGameScene() {
    DefineLayers();

    // Camera (it also draws the UI canvas) and listener.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->localPosition = {0, 0, -10};
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = kBackground;
    cameraObject->AddComponent<AudioListener>();

    BuildCatalogue();

    // UI canvas and the hub its controls call.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<UI::Canvas>();
    canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    canvas->sortingLayerID = SortingLayerId("UI");
    auto* scaler = canvasObject->AddComponent<UI::CanvasScaler>();
    scaler->uiScaleMode = UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kReferenceWidth, kReferenceHeight};
    scaler->matchWidthOrHeight = 1;
    Transform* ui = canvasObject->transform();

    Ref<UIScriptEvents> hub = GameObject::Create("UIEvents")->AddComponent<UIScriptEvents>();

    // The free middle: presses here open the drawing gate; the cursor shows the tool over it.
    GameObject* drawArea = UIObject("DrawArea", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    drawArea->GetComponent<RectTransform>()->SetOffsetMin({kToolBarWidth, 0});
    drawArea->GetComponent<RectTransform>()->SetOffsetMax({-kPaletteWidth, -kTopBarHeight});
    AddImage(drawArea, nullptr, {1, 1, 1, 0});
    auto* trigger = drawArea->AddComponent<UI::EventTrigger>();
    trigger->Get(UI::EventTriggerType::PointerEnter).AddPersistentListener([hub](UI::PointerEventData&) {
        if (!hub) return;
        hub->OnPointerEnterDrawArea();
        hub->ChangeCursorToCurrentSprite();
    });
    trigger->Get(UI::EventTriggerType::PointerExit).AddPersistentListener([hub](UI::PointerEventData&) {
        if (!hub) return;
        hub->OnPointerExitDrawArea();
        hub->ChangeCursorToArrow();
    });
    trigger->Get(UI::EventTriggerType::PointerDown).AddPersistentListener([hub](UI::PointerEventData&) {
        if (!hub) return;
        hub->OnDrawAreaClickDown();
        hub->EnableGameManager();
    });
    trigger->Get(UI::EventTriggerType::PointerUp).AddPersistentListener([hub](UI::PointerEventData&) {
        if (hub) hub->OnDrawAreaClickUp();
    });

    // Top bar: undo and redo on the left, the picture stepper in the middle.
    GameObject* top = UIObject("TopBar", ui, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBarHeight});
    top->GetComponent<RectTransform>()->SetOffsetMin({kToolBarWidth, -kTopBarHeight});
    top->GetComponent<RectTransform>()->SetOffsetMax({-kPaletteWidth, 0});
    AddImage(top, nullptr, kPanel);
    Transform* bar = top->transform();
    auto topButton = [&](const char* name, const char* icon, Vector2 anchor, float x, std::function<void()> onClick) {
        GameObject* b = UIObject(name, bar, anchor, anchor, {0.5f, 0.5f}, {x, 0}, {68, 68});
        AddImage(b, IconSprite(icon));
        return AddButton(b, std::move(onClick));
    };
    topButton("UndoButton", "icon-undo", {0, 0.5f}, 56, [hub] { if (hub) hub->UndoClickEvent(); })->interactable = false;
    topButton("RedoButton", "icon-redo", {0, 0.5f}, 136, [hub] { if (hub) hub->RedoClickEvent(); })->interactable = false;
    topButton("PreviousButton", "icon-previous", {0.5f, 0.5f}, -110,
              [hub] { if (hub) hub->PreviousButtonClickEvent(); });
    topButton("NextButton", "icon-next", {0.5f, 0.5f}, 110, [hub] { if (hub) hub->NextButtonClickEvent(); });
    GameObject* counter = UIObject("ShapeOrder", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 64});
    auto* counterText = counter->AddComponent<UI::Text>();
    counterText->fontSize = 40;
    counterText->fontStyle = UI::FontStyle::Bold;
    counterText->alignment = UI::TextAnchor::MiddleCenter;
    counterText->wrap = false;
    counterText->color = kInk;
    counterText->raycastTarget = false;
    auto* counterShadow = counter->AddComponent<UI::Shadow>();
    counterShadow->effectColor = {0.1f, 0.1f, 0.15f, 0.45f};
    counterShadow->effectDistance = {2, -2};

    // Tool bar: the tools, then the thickness choices.
    GameObject* toolBar = UIObject("ToolBar", ui, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kToolBarWidth, 0});
    AddImage(toolBar, nullptr, kPanel);
    Transform* tools = toolBar->transform();
    Tool* bucket = MakeFillTool("FillBucket", "icon-fill-bucket", tools, 0, hub);
    MakeFillTool("FillBrush", "icon-fill-brush", tools, 1, hub);
    Tool* hand = MakeTool("Hand", tools, 2, IconSprite("icon-hand"), hub);
    hand->feature = ToolFeature::Hand;
    hand->useAsCursor = true;

    const float thicknessValues[] = {0.025f, 0.05f, 0.1f, 0.2f};
    const int dotDiameters[] = {16, 26, 38, 52};
    std::vector<Ref<UI::Image>> thicknessImages;
    std::vector<ThicknessSize*> thicknesses;
    for (int i = 0; i < 4; ++i) {
        GameObject* t = UIObject("Thickness-" + std::to_string(i + 1), tools, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f},
                                 {0, 48 + 66.0f * (3 - i)}, {60, 60});
        thicknessImages.emplace_back(AddImage(t, DotSprite(dotDiameters[i]), kInk));
        ThicknessSize* size = t->AddComponent<ThicknessSize>();
        size->value = thicknessValues[i];
        Ref<ThicknessSize> self = size;
        AddButton(t, [hub, self] {
            if (hub) hub->ThicknessSizeEvent(self.Get());
        });
        thicknesses.push_back(size);
    }

    // Colours of the current tool.
    GameObject* palette = UIObject("Palette", ui, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kPaletteWidth, 0});
    AddImage(palette, nullptr, kPanel);
    GameObject* contents = UIObject("ToolContents", palette->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* grid = contents->AddComponent<UI::GridLayoutGroup>();
    grid->constraint = UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = UI::TextAnchor::MiddleCenter;
    grid->padding = {12, 12, 16, 16};

    // The cursor magnifier's output (shown only while a stroke is drawn).
    GameObject* zoom = UIObject("CursorZoomOutput", ui, {1, 0}, {1, 0}, {1, 0}, {-kPaletteWidth - 16, 16}, {180, 180});
    zoom->AddComponent<UI::RawImage>()->raycastTarget = false;

    // The cursor, above everything.
    GameObject* cursor = GameObject::Create("Cursor");
    auto* cursorRenderer = cursor->AddComponent<SpriteRenderer>();
    cursorRenderer->sortingLayerID = SortingLayerId("Cursor");
    cursorRenderer->sortingOrder = 1;
    GameObject* shadow = GameObject::Create("Shadow", cursor->transform());
    shadow->transform()->localPosition = {0.05f, -0.05f, 0};
    auto* shadowRenderer = shadow->AddComponent<SpriteRenderer>();
    shadowRenderer->sortingLayerID = cursorRenderer->sortingLayerID;
    shadowRenderer->color = {0, 0, 0, 0.3f};

    BuildShapesCanvas();

    GameObject* managerObject = GameObject::Create("GameManager");
    GameScriptManager* manager = managerObject->AddComponent<GameScriptManager>();
    manager->cursor = cursor;
    manager->drawingArea = DrawingArea();
    manager->toolContentsParent = contents->transform();
    manager->arrowSprite = ArrowSprite();
    manager->currentTool = bucket;
    manager->currentThickness = thicknesses[1];
    manager->thicknessSizeImages = thicknessImages;
    manager->drawCamera = camera;
    manager->CursorZoomOutput = zoom->GetComponent<UI::RawImage>();
}

} // namespace Korvane::Crellune::Logic
