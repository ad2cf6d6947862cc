/*
 * Shows and hides a confirm dialog together with the dimming overlay by setting parameters on two
 * animators. Each animator is checked separately, so one still works when the other is missing.
 */
#include "game/shell/ConfirmScriptDialog.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

using Engine::Animator;
using Engine::GameObject;

void ConfirmScriptDialog::Start() {
    if (!animator) animator = GetComponent<Animator>();
    if (!whiteAreaAnimator)
        if (GameObject* overlay = GameObject::Find("whiteArea"))
            whiteAreaAnimator = overlay->GetComponent<Animator>();
}

void ConfirmScriptDialog::Show() {
    visible = true;
    if (Animator* overlay = whiteAreaAnimator.Get()) overlay->SetTrigger("Running");
    if (Animator* dialog = animator.Get()) {
        // The opposite parameter is cleared first, so a leftover "Off" cannot compete with "On".
        dialog->SetBool("Off", false);
        dialog->SetTrigger("On");
    }
}

void ConfirmScriptDialog::Hide() {
    visible = false;
    if (Animator* overlay = whiteAreaAnimator.Get()) overlay->SetBool("Running", false);
    if (Animator* dialog = animator.Get()) {
        dialog->SetBool("On", false);
        dialog->SetTrigger("Off");
    }
}

} // namespace Korvane::Crellune::Logic
