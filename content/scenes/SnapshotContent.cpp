/*
 * Builds the objects a snapshot needs and hands them to one WebScriptPrint. The camera button only
 * calls the hub's PrintClickEvent; the capture itself is not wired here. The logo and the flash
 * start inactive on a canvas of their own, and the print component receives the logo, the flash's
 * Animator, the shutter clip and the objects to hide. The animator and the clip come from function
 * statics, so later builds of the scene share them.
 */
#include "content/scenes/SnapshotContent.h"

#include <map>
#include <memory>
#include <string>

#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SvgDocument.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/UIScriptEvents.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using SceneKit::kInk;
using SceneKit::SvgSprite;
using SceneKit::UIObject;
using UI::RectTransform;

namespace {

constexpr float kButtonSize = 68;
// Slots are 80 units apart, measured from the bar's right end to a button's centre; at 68 wide,
// neighbours keep a 12-unit gap.
constexpr float kCameraSlotX = -136; // the home button sits at -56, the trash button at -216
constexpr float kFlashSeconds = 0.5f;

std::shared_ptr<AudioClip> Shutter() {
    // A failed load leaves this null, so the next scene build tries again. Once loaded, the clip
    // stays even if the content root changes.
    static std::shared_ptr<AudioClip> clip;
    if (!clip) clip = AudioClip::Load(ContentPath("assets/sounds/shutter.wav"));
    return clip;
}

// "Run" turns the white cover on at nearly full strength and fades it out, then back to idle.
std::shared_ptr<AnimatorController> FlashController() {
    static const auto controller = [] {
        auto idle = std::make_shared<AnimationClip>("Idle");
        idle->SetActiveAt("White", 0, false);
        auto flash = std::make_shared<AnimationClip>("Flash");
        flash->SetActiveAt("White", 0, true);
        // Both keys lie on the same times as the activations around them: the cover appears at
        // 0.95 and is switched off at 0.5 seconds, just when its alpha reaches 0.
        flash->AnimateAlpha("White", {{0, 0.95f}, {kFlashSeconds, 0}});
        flash->SetActiveAt("White", kFlashSeconds, false);
        auto c = std::make_shared<AnimatorController>("Flash");
        c->AddParameter("Run", AnimatorControllerParameterType::Trigger);
        c->AddState("Idle", idle);
        c->AddState("Flash", flash);
        c->AddTransition("Idle", "Flash").When(AnimatorConditionMode::If, "Run");
        // This transition has no condition, so the flash ends by itself and a further "Run" can
        // start it again from Idle.
        c->AddTransition("Flash", "Idle").ExitTime(1);
        return c;
    }();
    return controller;
}

} // namespace

void BuildSnapshot(Transform* topBar, Ref<UIScriptEvents> hub, const std::vector<GameObject*>& hidden) {
    // Without a top bar only the button is left out; the flash, the logo and the print component
    // are still built.
    if (topBar) {
        GameObject* button = UIObject("PrintButton", topBar, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f},
                                      {kCameraSlotX, 0}, {kButtonSize, kButtonSize});
        auto* image = button->AddComponent<UI::Image>();
        image->sprite = SvgSprite("assets/icons/icon-camera.svg", 128, 200);
        image->preserveAspect = true;
        // The listener holds its own copy of the hub reference and tests it at click time, so a
        // click without a hub does nothing.
        button->AddComponent<UI::Button>()->onClick.AddPersistentListener([hub] {
            if (hub) hub->PrintClickEvent();
        });
    }

    // Its own canvas over everything, so hiding the scene's UI leaves the flash and the logo.
    GameObject* canvasObject = GameObject::Create("SnapshotCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<UI::Canvas>()->renderMode = UI::RenderMode::ScreenSpaceOverlay;
    auto* scaler = canvasObject->AddComponent<UI::CanvasScaler>();
    scaler->uiScaleMode = UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 800};
    // At 1 the height alone sets the scale: on a screen 1600 pixels high everything here doubles,
    // whatever the width.
    scaler->matchWidthOrHeight = 1;
    Transform* canvas = canvasObject->transform();

    // With the pivot at the bottom centre, x = -116 and a width of 200 leave 16 units to the right
    // edge, matching the 16 below. The 168 of height hold the mark's 120 and the word's 44, with 4
    // between them.
    GameObject* logo = UIObject("BottomLogo", canvas, {1, 0}, {1, 0}, {0.5f, 0}, {-116, 16}, {200, 168});
    GameObject* mark =
        UIObject("Mark", logo->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {120, 120});
    auto* markImage = mark->AddComponent<UI::Image>();
    markImage->sprite = SvgSprite("assets/logo.svg", 240, 200);
    markImage->preserveAspect = true;
    // This canvas lies over the others, so its graphics must not catch clicks meant for the UI
    // below.
    markImage->raycastTarget = false;
    GameObject* word =
        UIObject("Word", logo->transform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {200, 44});
    auto* text = word->AddComponent<UI::Text>();
    text->text = "Crellune";
    text->fontSize = 34;
    text->fontStyle = UI::FontStyle::Bold;
    text->alignment = UI::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->color = kInk;
    text->raycastTarget = false;
    logo->SetActive(false);

    GameObject* flash = UIObject("Flash", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The cover is a child because the clips address it by the path "White" and switch it off; the
    // Animator sits on the parent, which stays active to run them.
    GameObject* white = UIObject("White", flash->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* cover = white->AddComponent<UI::Image>();
    cover->color = {1, 1, 1, 0};
    cover->raycastTarget = false;
    white->SetActive(false);
    auto* animator = flash->AddComponent<Animator>();
    animator->runtimeAnimatorController = FlashController();

    GameObject* snapshot = GameObject::Create("Snapshot");
    auto* print = snapshot->AddComponent<WebScriptPrint>();
    print->flashEffect = animator;
    print->flashSFX = Shutter();
    for (GameObject* o : hidden)
        print->objects.emplace_back(o);
    print->bottomLogo = logo;
}

} // namespace Korvane::Crellune::Logic
