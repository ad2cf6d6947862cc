/*
 * Builds the trash button and the yes/no dialog, and wires both to one UI hub. A click on the
 * button asks the hub to open the dialog, and either answer comes back through the hub's
 * TrashConfirmDialogEvent with the button that was pressed. The handlers run long after the build,
 * so each tests its hub handle again when it fires.
 */
#include "content/scenes/TrashDialog.h"

#include "content/scenes/ConfirmDialog.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/UIScriptEvents.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// Top bar slots from the right edge: home, camera, then trash.
constexpr float kTrashSlotX = -216;
constexpr float kButtonSize = 68;
} // namespace

void BuildTrashControls(Transform* canvas, Transform* topBar, Ref<UIScriptEvents> hub) {
    // Without a top bar only the button is left out; the dialog is still built.
    if (topBar) {
        GameObject* trash = GameObject::Create("TrashButton", topBar);
        auto* rect = trash->AddComponent<UI::RectTransform>();
        rect->SetAnchors({1, 0.5f}, {1, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({kButtonSize, kButtonSize});
        rect->SetAnchoredPosition({kTrashSlotX, 0});
        auto* image = trash->AddComponent<UI::Image>();
        image->sprite = SceneKit::IconSprite("icon-trash", 128, 100);
        image->preserveAspect = true;
        trash->AddComponent<UI::Button>()->onClick.AddPersistentListener([hub] {
            if (hub) hub->ShowTrashConfirmDialog();
        });
    }

    // Static, so the clip loads on the first build and later builds reuse it. The yes handler can
    // therefore use it without capturing it.
    static const std::shared_ptr<AudioClip> sweep = AudioClip::Load(ContentPath("assets/sounds/clear.wav"));
    ConfirmDialogContent content;
    content.name = "TrashConfirmDialog";
    content.question = "Clear this picture?";
    content.picture = "icon-trash";
    content.onYes = [hub](GameObject* button) {
        if (!hub) return;
        if (sweep) Utility::CommonScript::PlayOneShotClipAt(sweep, Vector3::zero(), 1.0f);
        // Yes and no make the same call, so the button passed is all that tells the hub which
        // answer was given.
        hub->TrashConfirmDialogEvent(button);
    };
    content.onNo = [hub](GameObject* button) {
        if (hub) hub->TrashConfirmDialogEvent(button);
    };
    BuildConfirmDialog(canvas, content);
}

} // namespace Korvane::Crellune::Logic
