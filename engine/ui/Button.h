// Button: a clickable UI element. A click (press and release over it, see EventSystem) calls the
// onClick listeners while the button is interactable: its own flag and every CanvasGroup above it.
//
// Look (ColorTint): the target graphic (the Graphic on the button's object unless set) is tinted
// normal / highlighted (pointer over it) / pressed / disabled (not interactable), fading over
// colors.fadeDuration. The tint multiplies the graphic's own colour, which stays content's to set.
// The state is refreshed every frame, so setting `interactable` shows by the next drawing.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Korvane::Engine::UI {

class Graphic;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Button final : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
    KORVANE_COMPONENT(Button)
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    UIEvent<> onClick;

    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    // The graphic that shows the state: targetGraphic, else the Graphic on this object.
    Graphic* TargetGraphic() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

private:
    void RefreshLook(bool instant);

    bool pointerInside = false;
    bool pointerDown = false;
    bool lookKnown = false;
    Color fadeFrom{1, 1, 1, 1};
    Color fadeTo{1, 1, 1, 1};
    float fadeElapsed = 0;
    mutable Ref<Graphic> ownGraphic; // lookup cache
};

} // namespace Korvane::Engine::UI
