/*
 * Drives the shared dimming overlay through the animator parameter "Running".
 */
#include "game/shell/WhiteScriptArea.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

using Engine::Animator;

void WhiteScriptArea::Awake() {
    // A handle that is already set is kept, so a second overlay does not take over from a living
    // one.
    if (!WhiteAreaAnimator) WhiteAreaAnimator = GetComponent<Animator>();
}

void WhiteScriptArea::OnEnable() {
    Hide();
}

void WhiteScriptArea::Show() {
    if (Animator* overlay = WhiteAreaAnimator.Get()) overlay->SetTrigger("Running");
}

void WhiteScriptArea::Hide() {
    if (Animator* overlay = WhiteAreaAnimator.Get()) overlay->SetBool("Running", false);
}

} // namespace Korvane::Crellune::Logic
