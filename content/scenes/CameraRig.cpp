#include "content/scenes/CameraRig.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "content/scenes/DrawAreaScissor.h"
#include "content/scenes/MagnifierLens.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgDocument.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/camera/CursorScriptZoomCamera.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using UI::RectTransform;

namespace {

constexpr int kUILayer = 5;
constexpr float kButtonSize = 64, kButtonGap = 12, kInset = 16;
// The lens's ring, and its picture within it, whose edge the ring's dark band covers. A shown lens
// redraws its square on every frame of a stroke; at this size a drawing frame with it costs less
// than half again one without it.
constexpr float kRingSize = 160, kLensSize = 148, kLensInset = kInset + (kRingSize - kLensSize) / 2;

std::shared_ptr<Sprite> SvgSprite(const std::string& key, const std::function<Image(std::string*)>& draw) {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string error;
    Image image = draw(&error);
    if (image.Empty()) {
        LogContentError(error, "Game scene: cannot draw " + key + ": " + error);
        return cache[key] = nullptr;
    }
    auto sprite = Sprite::Create(Texture2D::FromImage(std::move(image)), {0.5f, 0.5f}, 200);
    sprite->name = key;
    return cache[key] = sprite;
}

std::shared_ptr<Sprite> Icon(const std::string& icon) {
    return SvgSprite(icon, [&](std::string* error) {
        return RasteriseSvg(ContentPath("assets/icons/" + icon + ".svg"), 128, 128, error);
    });
}

GameObject* UIObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

// A round white button with an icon; `slot` 0 is the bottom of the stack.
UI::Button* ZoomButton(const std::string& name, const std::string& icon, Transform* parent, int slot) {
    GameObject* b =
        UIObject(name, parent, {1, 0}, {-kInset, kInset + float(slot) * (kButtonSize + kButtonGap)},
                 {kButtonSize, kButtonSize});
    auto* back = b->AddComponent<UI::Image>();
    back->sprite = Icon("button-round");
    back->preserveAspect = true;
    auto* shadow = b->AddComponent<UI::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.22f};
    shadow->effectDistance = {2, -2};
    GameObject* glyph =
        UIObject("Icon", b->transform(), {0.5f, 0.5f}, {0, 0}, {kButtonSize - 14, kButtonSize - 14});
    glyph->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    auto* image = glyph->AddComponent<UI::Image>();
    image->sprite = Icon(icon);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return b->AddComponent<UI::Button>();
}

void HoldToZoom(GameObject* button, std::function<void()> press, std::function<void()> release) {
    auto* trigger = button->AddComponent<UI::EventTrigger>();
    trigger->Get(UI::EventTriggerType::PointerDown).AddPersistentListener([press](UI::PointerEventData&) {
        press();
    });
    trigger->Get(UI::EventTriggerType::PointerUp).AddPersistentListener([release](UI::PointerEventData&) {
        release();
    });
}

} // namespace

CameraRig BuildCameraRig(Camera* mainCamera, GameObject* canvas, GameObject* drawArea, GameObject* cursor,
                         Ref<UIScriptEvents> hub) {
    CameraRig rig;
    if (LayerMask::NameToLayer("UI") < 0) LayerMask::Define(kUILayer, "UI");
    const uint32_t uiMask = 1u << kUILayer;

    // The still camera: UI and cursor only, over what the drawing camera drew.
    mainCamera->gameObject()->name = "MainCamera";
    mainCamera->cullingMask = uiMask;
    mainCamera->clearFlags = CameraClearFlags::Depth;
    mainCamera->depth = 1;
    canvas->layer = kUILayer;
    if (cursor) {
        cursor->layer = kUILayer;
        for (Transform* child : cursor->transform()->Children())
            child->gameObject()->layer = kUILayer;
    }

    // The drawing camera, starting where the main camera is.
    GameObject* middleObject = GameObject::Create("MiddleCamera");
    middleObject->transform()->localPosition = mainCamera->transform()->position();
    Camera* middle = middleObject->AddComponent<Camera>();
    middle->orthographicSize = mainCamera->orthographicSize;
    middle->backgroundColor = mainCamera->backgroundColor;
    middle->cullingMask = ~uiMask;
    middle->depth = 0;
    rig.drawCamera = middle;
    // It draws only the drawing area, so a zoom or pan frame redraws that and not the translucent
    // panels around it; the still backdrop below fills what the panels lie over.
    middleObject->AddComponent<DrawAreaScissor>()->area = drawArea->GetComponent<RectTransform>();
    GameObject* backdropObject = GameObject::Create("Backdrop");
    backdropObject->transform()->localPosition = mainCamera->transform()->position();
    Camera* backdrop = backdropObject->AddComponent<Camera>();
    backdrop->orthographicSize = mainCamera->orthographicSize;
    backdrop->backgroundColor = mainCamera->backgroundColor;
    backdrop->cullingMask = 0;
    backdrop->depth = -1;

    Ref<CameraScriptZoom> zoom = GameObject::Create("CameraZoom")->AddComponent<CameraScriptZoom>();
    zoom->targetCamera = middle;
    GameObject::Create("CameraDrag")->AddComponent<CameraScriptDrag>()->targetCamera = middle;
    // Zoomed in, the view never leaves the starting one (see CameraScriptDrag): that is composed
    // once at the closest zoom's resolution, and zooming and panning cost one scaled copy.
    middle->pictureCache.enabled = true;
    middle->pictureCache.worldRect = middle->WorldView();
    middle->pictureCache.pixelsPerUnit =
        middle->PixelsPerUnit() * middle->orthographicSize / std::max(0.1f, zoom->cameraScope.x);
    middle->pictureCache.smallPixelsPerUnit = middle->PixelsPerUnit();

    // Lens and buttons lie over the drawing area without being part of it: pointing at a button
    // leaves the area (no wheel zoom, no drawing there), pointing through the lens does not.
    auto* area = drawArea->GetComponent<RectTransform>();
    GameObject* overlay = GameObject::Create("DrawAreaOverlay", canvas->transform());
    auto* overlayRect = overlay->AddComponent<RectTransform>();
    overlayRect->SetAnchors(area->anchorMin(), area->anchorMax());
    overlayRect->SetPivot(area->pivot());
    overlayRect->SetOffsetMin(area->offsetMin());
    overlayRect->SetOffsetMax(area->offsetMax());
    Transform* over = overlay->transform();

    UI::Button* reset = ZoomButton("ZoomResetButton", "icon-zoom-reset", over, 0);
    reset->onClick.AddPersistentListener([hub] {
        if (hub) hub->ResetZoom();
    });
    UI::Button* out = ZoomButton("ZoomOutButton", "icon-zoom-out", over, 1);
    HoldToZoom(
        out->gameObject(),
        [zoom] {
            if (zoom) zoom->OnZoomOutPress();
        },
        [zoom] {
            if (zoom) zoom->OnZoomOutPressRelease();
        });
    UI::Button* in = ZoomButton("ZoomInButton", "icon-zoom-in", over, 2);
    HoldToZoom(
        in->gameObject(),
        [zoom] {
            if (zoom) zoom->OnZoomInPress();
        },
        [zoom] {
            if (zoom) zoom->OnZoomInPressRelease();
        });

    // The magnifier: a round picture with a rim near the top-left corner of the drawing.
    GameObject* lensObject =
        UIObject("CursorZoomOutput", over, {0, 1}, {kLensInset, -kLensInset}, {kLensSize, kLensSize});
    auto* output = lensObject->AddComponent<UI::RawImage>();
    output->raycastTarget = false;
    // Its edge lies under the rim's opaque band, so a coarse polygon is enough: 32 sides fall
    // short of the circle by 0.5 % of the radius, the band starts 3 % inside it.
    output->ellipseSegments = 32;
    // The rim, with the lens's shadow outside it; MagnifierLens sizes and draws it for the screen.
    GameObject* rim = UIObject("Rim", lensObject->transform(), {0.5f, 0.5f}, {0, 0}, {kLensSize, kLensSize});
    rim->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    auto* rimImage = rim->AddComponent<UI::Image>();
    rimImage->raycastTarget = false;
    rig.magnifierOutput = output;

    GameObject* magnifier = GameObject::Create("CursorZoomCamera");
    magnifier->transform()->localPosition = middleObject->transform()->localPosition;
    Camera* lensCamera = magnifier->AddComponent<Camera>();
    lensCamera->cullingMask = ~uiMask;
    lensCamera->backgroundColor = mainCamera->backgroundColor;
    lensCamera->orthographicSize = 1;
    lensCamera->SetEnabled(false);
    lensCamera->pictureSource = middle; // a copy of what the drawing camera composed
    magnifier->AddComponent<CursorScriptZoomCamera>();
    auto* lens = magnifier->AddComponent<MagnifierLens>();
    lens->output = output;
    lens->rim = rimImage;
    lens->view = middle;
    lens->ringScale = kRingSize / kLensSize;
    lens->rimMargin = (kRingSize - kLensSize) / 2 + 8; // the shadow past the ring
    return rig;
}

} // namespace Korvane::Crellune::Logic
