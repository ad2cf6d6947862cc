/*
 * Turns pointer events into a selection state and tints a graphic to match. The enter, exit, down
 * and up handlers just keep two flags; the state is worked out from them again on each Update,
 * where RefreshLook starts or advances a fade toward that state's colour. A click takes its own
 * path: it checks interactability at that moment and invokes onClick without reading the flags.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine::UI {

bool Button::IsInteractable() const { return interactable && CanvasGroup::Combined(gameObject()).interactable; }

Button::SelectionState Button::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A press dragged off the button shows Normal but keeps pointerDown, so coming back before the
    // release shows Pressed again.
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    // The cached graphic counts only while it still sits on this object; otherwise it is looked up
    // again.
    if (Graphic* g = ownGraphic.Get(); g && g->gameObject() == gameObject()) return g;
    Graphic* g = GetComponent<Graphic>();
    ownGraphic = g;
    return g;
}

void Button::OnEnable() { RefreshLook(true); }

void Button::OnDisable() {
    pointerInside = pointerDown = false;
    // Makes the next refresh set its colour at once instead of fading from a stale one.
    lookKnown = false;
    // A disabled button shows its graphic untinted, as if it had no button.
    if (transition == Transition::ColorTint)
        if (Graphic* g = TargetGraphic()) g->SetTint(Color::white());
}

void Button::Update() { RefreshLook(false); }

void Button::RefreshLook(bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Color want;
    switch (currentSelectionState()) {
    case SelectionState::Normal: want = colors.normalColor; break;
    case SelectionState::Highlighted: want = colors.highlightedColor; break;
    case SelectionState::Pressed: want = colors.pressedColor; break;
    case SelectionState::Disabled: want = colors.disabledColor; break;
    }
    want = want * colors.colorMultiplier;
    if (!lookKnown || instant || colors.fadeDuration <= 0) {
        fadeFrom = fadeTo = want;
        fadeElapsed = colors.fadeDuration;
        lookKnown = true;
        g->SetTint(want);
        return;
    }
    if (!(want == fadeTo)) {
        // Starting from the tint now shown, not from the old target, keeps a fade reversed halfway
        // from jumping.
        fadeFrom = g->tint();
        fadeTo = want;
        fadeElapsed = 0;
    }
    if (fadeElapsed < colors.fadeDuration) {
        // With a 0.1 s fade and 0.04 s frames the third step passes 1.2 to Lerp; the refresh after
        // it sets fadeTo exactly if the tint still differs.
        fadeElapsed += Time::deltaTime();
        g->SetTint(Color::Lerp(fadeFrom, fadeTo, fadeElapsed / colors.fadeDuration));
    } else if (!(g->tint() == fadeTo)) {
        g->SetTint(fadeTo);
    }
}

void Button::OnPointerEnter(PointerEventData&) { pointerInside = true; }
void Button::OnPointerExit(PointerEventData&) { pointerInside = false; }
void Button::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pointerDown = true;
}
void Button::OnPointerUp(PointerEventData&) { pointerDown = false; }

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

} // namespace Korvane::Engine::UI
