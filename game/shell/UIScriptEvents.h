// UIScriptEvents: the one behaviour through which the UI reaches the drawing logic. Buttons and
// pointer triggers of the scene are bound to these handlers; tool contents get their click handler
// from the game manager when it builds them. The hub keeps no state: each handler finds the
// behaviour it needs in the running scene (a missing one makes it do nothing), calls one of its
// operations, or flips one of the game manager's class-wide flags.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class Tool;
class ToolScriptContent;
class ThicknessSize;

class UIScriptEvents final : public Engine::Behaviour {
    KORVANE_COMPONENT(UIScriptEvents)
public:
    void ToolClickEvent(Tool* tool);
    void ToolContentClickEvent(ToolScriptContent* content);
    void ThicknessSizeEvent(ThicknessSize* thicknessSize);
    void UndoClickEvent();
    void RedoClickEvent();
    void NextButtonClickEvent();
    void PreviousButtonClickEvent();
    // The print button: the scene's snapshot takes a picture (nothing without one).
    void PrintClickEvent();

    void OnPointerEnterDrawArea();
    void OnPointerExitDrawArea();
    void OnDrawAreaClickDown();
    void OnDrawAreaClickUp();
    // Opens the drawing gate.
    void EnableGameManager();
    // Closes the gate, unless a press on the drawing area is held.
    void DisableGameManager();

    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();
};

} // namespace Korvane::Crellune::Logic
