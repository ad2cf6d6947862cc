// ConfirmScriptDialog: a yes/no question shown as an animated dialog in front of the dimming
// overlay ("whiteArea", see WhiteScriptArea). The code only sets animator parameters by name; the
// dialog's controller decides what "On" and "Off" look like, the overlay's what "Running" does.
// What the answer buttons do is decided by their bindings (the UI hub for the clear question).
//
//   Show: visible = true, overlay fires "Running", dialog "Off" = false, dialog fires "On".
//   Hide: visible = false, overlay "Running" = false, dialog "On" = false, dialog fires "Off".
//
// Both animators are found when the dialog starts unless content set them: the dialog's own, and
// the one on the active object named "whiteArea". A missing animator makes its calls do nothing.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class ConfirmScriptDialog final : public Engine::Behaviour {
    KORVANE_COMPONENT(ConfirmScriptDialog)
  public:
    Engine::Ref<Engine::Animator> animator;
    // True between Show and Hide.
    bool visible = false;
    Engine::Ref<Engine::Animator> whiteAreaAnimator;

    void Start() override;
    void Show();
    void Hide();
};

} // namespace Korvane::Crellune::Logic
