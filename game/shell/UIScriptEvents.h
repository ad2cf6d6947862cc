// UIScriptEvents: the one behaviour through which the UI reaches the drawing logic. Buttons and
// pointer triggers of the scene are bound to these handlers; tool contents get their click handler
// from the game manager when it builds them. The hub keeps no state: each handler finds the
// behaviour it needs in the running scene (a missing one makes it do nothing), calls one of its
// operations, or flips one of the game manager's class-wide flags.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Engine {
class GameObject;
}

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

    // Asks whether to clear the picture: closes the gate (unless a press on the drawing area is
    // held) and shows the active "TrashConfirmDialog".
    void ShowTrashConfirmDialog();
    // An answer button of the clear question: "YesButton" clears the current picture. Any button
    // hides the dialog it sits in (the nearest ConfirmScriptDialog up from it) and gives the gate
    // back: open while a press on the drawing area is held, closed otherwise.
    void TrashConfirmDialogEvent(Engine::GameObject* value);
};

} // namespace Korvane::Crellune::Logic
