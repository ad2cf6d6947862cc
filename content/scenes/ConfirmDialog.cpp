/*
 * Builds yes/no dialogs and the dimming overlay behind them from UI objects, and defines the two
 * animation state machines that show and hide them. BuildConfirmDialog gets the overlay first and
 * then adds its dialog to the same canvas, reusing both by name when they already exist. The clips
 * address their targets as "Veil" and "Card", so those child names must stay in step with the ones
 * the builders create. Each object starts out in the look of its hidden state, so nothing shows
 * before an animator runs.
 */
#include "content/scenes/ConfirmDialog.h"

#include <map>
#include <memory>

#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgDocument.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/shell/ConfirmScriptDialog.h"
#include "game/shell/WhiteScriptArea.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using UI::RectTransform;
using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

namespace {

using SceneKit::kInk;
// Only the red, green and blue are used: BuildWhiteArea starts the veil at alpha 0 and the clips
// animate it from there.
const Color kVeil{0.97f, 0.98f, 1.0f, 1};
// Both the end of "Dimmed" and the start of "Clearing" use this value, so the fade out begins
// exactly where the fade in stopped.
constexpr float kVeilAlpha = 0.72f;
constexpr float kCardWidth = 600, kCardHeight = 440, kAnswerSize = 156;

std::shared_ptr<Sprite> Icon(const std::string& name, int size) {
    return SceneKit::IconSprite(name, size, 100);
}

// Both anchors are the same point, so the size delta is the plain size, and with a central pivot
// `position` is the offset of the object's centre from that anchor.
GameObject* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return o;
}

// The anchors span the parent's corners and the size delta is zero, so the object follows the
// parent's size whenever that changes.
GameObject* FullScreen(const std::string& name, Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return o;
}

// Built on the first call and shared afterwards, so a change to the returned controller would
// reach every overlay that uses it.
std::shared_ptr<AnimatorController> OverlayController() {
    static const auto controller = [] {
        auto clear = std::make_shared<AnimationClip>("Clear");
        clear->SetActiveAt("Veil", 0, false).AnimateAlpha("Veil", {{0, 0}});
        auto dimmed = std::make_shared<AnimationClip>("Dimmed");
        dimmed->SetActiveAt("Veil", 0, true).AnimateAlpha("Veil", {{0, 0}, {0.2f, kVeilAlpha}});
        // The veil is switched off only at 0.18 s, when its alpha has reached 0; switching it off
        // at the start would cut the fade.
        auto clearing = std::make_shared<AnimationClip>("Clearing");
        clearing->AnimateAlpha("Veil", {{0, kVeilAlpha}, {0.18f, 0}}).SetActiveAt("Veil", 0.18f, false);
        // "Running" is fired by a dialog's Show and set false by its Hide: authored as a bool, the
        // overlay holds it for as long as a dialog is up.
        auto c = std::make_shared<AnimatorController>("WhiteArea");
        c->AddParameter("Running", Type::Bool);
        c->AddState("Clear", clear);
        c->AddState("Dimmed", dimmed);
        c->AddState("Clearing", clearing);
        c->AddTransition("Clear", "Dimmed").When(Mode::If, "Running");
        // Lets a dialog that opens during the fade out bring the veil back without waiting for
        // "Clear".
        c->AddTransition("Clearing", "Dimmed").When(Mode::If, "Running");
        c->AddTransition("Dimmed", "Clearing").When(Mode::IfNot, "Running");
        c->AddTransition("Clearing", "Clear").ExitTime(1);
        return c;
    }();
    return controller;
}

std::shared_ptr<AnimatorController> DialogController() {
    static const auto controller = [] {
        auto hidden = std::make_shared<AnimationClip>("Hidden");
        hidden->SetActiveAt("Card", 0, false).AnimateScale("Card", {{0, {0.6f, 0.6f, 1}}});
        auto shown = std::make_shared<AnimationClip>("Shown");
        shown->SetActiveAt("Card", 0, true)
            .AnimateScale("Card", {{0, {0.6f, 0.6f, 1}}, {0.16f, {1.06f, 1.06f, 1}}, {0.26f, Vector3::one()}})
            .AnimateAlpha("Card", {{0, 0}, {0.14f, 1}});
        // Scale, alpha and the switch-off share the 0.16 s mark, so the card is already invisible
        // when it is deactivated. The jump from 0.7 to the 0.6 of "Hidden" is therefore never
        // seen.
        auto closing = std::make_shared<AnimationClip>("Closing");
        closing->AnimateScale("Card", {{0, Vector3::one()}, {0.16f, {0.7f, 0.7f, 1}}})
            .AnimateAlpha("Card", {{0, 1}, {0.16f, 0}})
            .SetActiveAt("Card", 0.16f, false);
        auto c = std::make_shared<AnimatorController>("ConfirmDialog");
        c->AddParameter("On", Type::Trigger);
        c->AddParameter("Off", Type::Trigger);
        c->AddState("Hidden", hidden);
        c->AddState("Shown", shown);
        c->AddState("Closing", closing);
        c->AddTransition("Hidden", "Shown").When(Mode::If, "On");
        c->AddTransition("Closing", "Shown").When(Mode::If, "On");
        c->AddTransition("Shown", "Closing").When(Mode::If, "Off");
        c->AddTransition("Closing", "Hidden").ExitTime(1);
        return c;
    }();
    return controller;
}

void AddAnswer(Transform* card, const char* name, const char* icon, const Color& disc, float x,
               const ConfirmAnswer& onAnswer) {
    // Anchored to the card's bottom edge: the centre is 26 + 156 / 2 = 104 above it, which leaves
    // 26 units below the disc.
    GameObject* b = Rect(name, card, {0.5f, 0}, {x, 26 + kAnswerSize / 2}, {kAnswerSize, kAnswerSize});
    auto* back = b->AddComponent<UI::Image>();
    back->sprite = Icon("button-round", 128);
    back->color = disc;
    back->preserveAspect = true;
    auto* shadow = b->AddComponent<UI::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.2f};
    shadow->effectDistance = {0, -5};
    GameObject* mark = Rect("Icon", b->transform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    auto* image = mark->AddComponent<UI::Image>();
    image->sprite = Icon(icon, 128);
    image->preserveAspect = true;
    // The icon lies over the disc, so it must let presses through to the button's own image.
    image->raycastTarget = false;
    // The listener keeps its own copy of the handler, since the content it came from may be gone
    // by the time of a press. With an empty handler, or once the button is gone, a press does
    // nothing here.
    Ref<GameObject> self = b;
    b->AddComponent<UI::Button>()->onClick.AddPersistentListener([self, onAnswer] {
        if (onAnswer && self) onAnswer(self.Get());
    });
}

// Dialogs get a canvas of their own drawn over the scene's, so UI built later stays beneath them.
Transform* DialogLayer(Transform* sceneCanvas) {
    if (GameObject* existing = GameObject::Find("DialogCanvas")) return existing->transform();
    const auto* scene = sceneCanvas ? sceneCanvas->GetComponent<UI::Canvas>() : nullptr;
    // Without a canvas to copy from, the parent itself serves as the layer.
    if (!scene) return sceneCanvas;
    GameObject* o = GameObject::Create("DialogCanvas");
    o->AddComponent<RectTransform>();
    auto* canvas = o->AddComponent<UI::Canvas>();
    canvas->renderMode = scene->renderMode;
    canvas->worldCamera = scene->worldCamera;
    canvas->planeDistance = scene->planeDistance;
    canvas->sortingLayerID = scene->sortingLayerID;
    // The sorting layer is the scene's own, so the order decides: a scene canvas at 0 puts the
    // dialogs at 10. Scene canvases on that layer must stay below this value.
    canvas->sortingOrder = scene->sortingOrder + 10;
    // The same scaling keeps a dialog unit as large on screen as a unit of the scene's UI.
    if (const auto* sceneScaler = scene->GetComponent<UI::CanvasScaler>()) {
        auto* scaler = o->AddComponent<UI::CanvasScaler>();
        scaler->uiScaleMode = sceneScaler->uiScaleMode;
        scaler->scaleFactor = sceneScaler->scaleFactor;
        scaler->referenceResolution = sceneScaler->referenceResolution;
        scaler->screenMatchMode = sceneScaler->screenMatchMode;
        scaler->matchWidthOrHeight = sceneScaler->matchWidthOrHeight;
    }
    return o->transform();
}

} // namespace

GameObject* BuildWhiteArea(Transform* sceneCanvas) {
    if (GameObject* existing = GameObject::Find("whiteArea")) return existing;
    Transform* canvas = DialogLayer(sceneCanvas);
    GameObject* overlay = FullScreen("whiteArea", canvas);
    overlay->AddComponent<Animator>()->runtimeAnimatorController = OverlayController();
    GameObject* veil = FullScreen("Veil", overlay->transform());
    auto* image = veil->AddComponent<UI::Image>();
    image->color = {kVeil.r, kVeil.g, kVeil.b, 0};
    veil->SetActive(false); // a hidden veil catches no press
    overlay->AddComponent<WhiteScriptArea>();
    return overlay;
}

ConfirmScriptDialog* BuildConfirmDialog(Transform* sceneCanvas, const ConfirmDialogContent& content) {
    // Must come before the dialog is created, so that a new overlay precedes the dialog among the
    // canvas's children and does not cover the card.
    BuildWhiteArea(sceneCanvas);
    Transform* canvas = DialogLayer(sceneCanvas);

    GameObject* dialog = FullScreen(content.name, canvas);
    dialog->AddComponent<Animator>()->runtimeAnimatorController = DialogController();

    GameObject* card = Rect("Card", dialog->transform(), {0.5f, 0.5f}, {0, 10}, {kCardWidth, kCardHeight});
    // This scale and the group's alpha of 0 match the first keys of "Shown", so the card does not
    // flash at full size when it opens.
    card->transform()->localScale = {0.6f, 0.6f, 1};
    auto* panel = card->AddComponent<UI::Image>();
    panel->sprite = Icon("panel", 128);
    panel->type = UI::Image::Type::Sliced;
    // Slicing keeps the 40-unit corners in shape while the middle stretches to the card's size.
    panel->border = {40, 40, 40, 40};
    auto* shadow = card->AddComponent<UI::Shadow>();
    shadow->effectColor = {0.1f, 0.12f, 0.2f, 0.22f};
    shadow->effectDistance = {0, -10};
    // One alpha on the group fades the card together with its text, picture and buttons.
    card->AddComponent<UI::CanvasGroup>()->alpha = 0;
    Transform* body = card->transform();

    // Measured down from the card's top to the question's centre. With a picture, that covers 26
    // to 146 and the question moves to 150 to 222, still clear of the answers, which begin at 440
    // - 182 = 258.
    float questionY = -60;
    if (!content.picture.empty()) {
        GameObject* picture = Rect("Picture", body, {0.5f, 1}, {0, -86}, {120, 120});
        auto* image = picture->AddComponent<UI::Image>();
        image->sprite = Icon(content.picture, 160);
        image->preserveAspect = true;
        image->raycastTarget = false;
        questionY = -186;
    }
    GameObject* question = Rect("Question", body, {0.5f, 1}, {0, questionY}, {kCardWidth - 60, 72});
    auto* text = question->AddComponent<UI::Text>();
    text->text = content.question;
    text->fontSize = 46;
    text->fontStyle = UI::FontStyle::Bold;
    text->alignment = UI::TextAnchor::MiddleCenter;
    text->color = kInk;
    text->raycastTarget = false;

    // At 130 either side of the middle the discs run from 52 to 208, leaving a gap of 104 between
    // them.
    AddAnswer(body, "NoButton", "icon-cross", {1.0f, 0.91f, 0.93f, 1}, -130, content.onNo);
    AddAnswer(body, "YesButton", "icon-check", {0.88f, 0.97f, 0.93f, 1}, 130, content.onYes);

    card->SetActive(false); // shown by the dialog's animator
    return dialog->AddComponent<ConfirmScriptDialog>();
}

} // namespace Korvane::Crellune::Logic
