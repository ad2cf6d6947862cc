// The drawing scene "Game": a picture in the middle, the tool bar on the left (ToolBar: the fill,
// line and stamp tools and the hand, then the line thicknesses), the contents of the current tool
// (colours, gradients, stickers) on the right, and along the top undo / redo and the picture
// stepper (previous, counter "ShapeOrder", next); zoom buttons over the drawing's bottom-right
// corner and the magnifier lens at its top-left (CameraRig).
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
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/CameraRig.h"
#include "content/scenes/PictureCatalogue.h"
#include "content/scenes/PictureFrame.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/SnapshotContent.h"
#include "content/scenes/ToolBar.h"
#include "content/scenes/TrashDialog.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SvgDocument.h"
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
#include "game/features/FillFeature.h"
#include "game/features/LineFeature.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/features/StampFeature.h"
#include "game/shell/DrawScriptCanvas.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using SceneKit::AddButton;
using SceneKit::AddImage;
using SceneKit::DefineLayers;
using SceneKit::IconSprite;
using SceneKit::kInk;
using SceneKit::kPanel;
using SceneKit::kReferenceHeight;
using SceneKit::kReferenceWidth;
using SceneKit::SortingLayerId;
using SceneKit::SvgSprite;
using SceneKit::SvgTextSprite;
using SceneKit::UIObject;
using UI::RectTransform;

namespace {

// ---------------------------------------------------------------- authored values

constexpr float kPaletteWidth = 232, kTopBarHeight = 88;
const Color kBackground{0.925f, 0.941f, 0.965f, 1};

// ---------------------------------------------------------------- assets (cached per process)

// The arrow cursor. The game manager turns it by 300 degrees, so it is drawn pointing left and
// ends up as the usual up-left pointer; its tip is the pivot.
SpriteAsset ArrowSprite() {
    const char* svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg"
        R"svg(<g transform="translate(6 26) scale(1.25) rotate(-60)">)svg"
        R"svg(<path d="M0,0 L0,34 L8,27 L14,41 L20,38 L14,25 L25,25 Z" fill="#ffffff" stroke="#2d3142")svg"
        R"svg( stroke-width="2.6" stroke-linejoin="round"/></g></svg>)svg";
    return SvgTextSprite("#arrow", svg, 64, {6.0f / 64, 1 - 26.0f / 64}, 100);
}

} // namespace

// The catalogue, on the first visit only: one template per picture, parts fillable.
void BuildCatalogue() {
    const bool survivor = static_cast<bool>(ShapesManager::instance);
    GameObject* o = GameObject::Create("ShapesManager");
    ShapesManager* manager = o->AddComponent<ShapesManager>();
    if (survivor) return; // the survivor keeps its catalogue; this copy goes
    AddCataloguePictures(*manager);
}

namespace {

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
    canvas->AddComponent<DrawScriptCanvas>();
    DontDestroyOnLoad(canvas);
    return area->transform();
}

} // namespace

void BuildGameScene() {
    DefineLayers();

    // The still camera (it draws the UI canvas; the rig below adds the drawing's) and listener.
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
    // Every pointer (the mouse, each finger) enters and leaves on its own: the area counts as
    // pointed at from the first one in until the last one out, so lifting one finger of two
    // does not take the pointer out of the drawing.
    auto inside = std::make_shared<std::set<int>>();
    trigger->Get(UI::EventTriggerType::PointerEnter)
        .AddPersistentListener([hub, inside](UI::PointerEventData& e) {
            if (!hub || !inside->insert(e.pointerId).second || inside->size() > 1) return;
            hub->OnPointerEnterDrawArea();
            hub->ChangeCursorToCurrentSprite();
        });
    trigger->Get(UI::EventTriggerType::PointerExit)
        .AddPersistentListener([hub, inside](UI::PointerEventData& e) {
            if (!hub || inside->erase(e.pointerId) == 0 || !inside->empty()) return;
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
    auto topButton = [&](const char* name, const char* icon, Vector2 anchor, float x,
                         std::function<void()> onClick) {
        GameObject* b = UIObject(name, bar, anchor, anchor, {0.5f, 0.5f}, {x, 0}, {68, 68});
        AddImage(b, IconSprite(icon));
        return AddButton(b, std::move(onClick));
    };
    topButton("UndoButton", "icon-undo", {0, 0.5f}, 56, [hub] {
        if (hub) hub->UndoClickEvent();
    })->interactable = false;
    topButton("RedoButton", "icon-redo", {0, 0.5f}, 136, [hub] {
        if (hub) hub->RedoClickEvent();
    })->interactable = false;
    topButton("PreviousButton", "icon-previous", {0.5f, 0.5f}, -110, [hub] {
        if (hub) hub->PreviousButtonClickEvent();
    });
    topButton("NextButton", "icon-next", {0.5f, 0.5f}, 110, [hub] {
        if (hub) hub->NextButtonClickEvent();
    });
    BuildGameShell(bar);
    GameObject* counter =
        UIObject("ShapeOrder", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {140, 64});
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

    ToolBarContent toolBar = BuildToolBar(ui, hub);

    // Colours of the current tool.
    GameObject* palette = UIObject("Palette", ui, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kPaletteWidth, 0});
    AddImage(palette, nullptr, kPanel);
    GameObject* contents =
        UIObject("ToolContents", palette->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* grid = contents->AddComponent<UI::GridLayoutGroup>();
    grid->constraint = UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->childAlignment = UI::TextAnchor::MiddleCenter;
    grid->padding = {12, 12, 16, 16};

    BuildTrashControls(ui, bar, hub);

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

    // Drawing, still UI and magnifier cameras; zoom buttons and the lens over the drawing.
    const CameraRig rig = BuildCameraRig(camera, canvasObject, drawArea, cursor, hub);

    BuildShapesCanvas();

    GameObject* managerObject = GameObject::Create("GameManager");
    GameScriptManager* manager = managerObject->AddComponent<GameScriptManager>();
    managerObject->AddComponent<LineFeature>();
    managerObject->AddComponent<FillFeature>();
    managerObject->AddComponent<StampFeature>();
    manager->cursor = cursor;
    manager->drawingArea = DrawingArea();
    manager->toolContentsParent = contents->transform();
    manager->arrowSprite = ArrowSprite();
    manager->lineTemplate = toolBar.lineTemplate;
    manager->stampTemplate = toolBar.stampTemplate;
    manager->currentTool = toolBar.firstTool;
    manager->currentThickness = toolBar.defaultThickness;
    manager->thicknessSizeImages = toolBar.thicknessImages;
    manager->drawCamera = rig.drawCamera;
    manager->CursorZoomOutput = rig.magnifierOutput;

    BuildSnapshot(bar, hub, {canvasObject, cursor});
}

} // namespace Korvane::Crellune::Logic
