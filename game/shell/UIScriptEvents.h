// UIScriptEvents: the one behaviour through which the UI reaches the logic. Buttons and pointer
// triggers of the scene are bound to these handlers; tool contents, album items and page pointers
// get their click handler from the code that builds them. The hub keeps no state: each handler
// finds the behaviour it needs in the running scene (a missing one makes it do nothing), calls one
// of its operations, or flips one of the game manager's class-wide flags. It also switches
// between the album "Album" and the drawing scene "Game" (a scene load that waits one frame).
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class GameObject;
}

namespace Korvane::Crellune::Logic {

class Tool;
class ToolScriptContent;
class ThicknessSize;
class OstrelTableShape;
class PointerScript;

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
    // Sends the zoom back to the size the camera had at start.
    void ResetZoom();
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

    // An album item was tapped: it becomes the selected item, its picture the current one, and
    // the drawing scene opens. Nothing without an item.
    void AlbumShapeEvent(OstrelTableShape* tableShape);
    // A page pointer was tapped: the album turns to its page.
    void PointerButtonEvent(PointerScript* pointer);
    void LoadAlbumScene();
    void LoadGameScene();

private:
    Engine::Routine LoadSceneAsync(std::string sceneName);
};

} // namespace Korvane::Crellune::Logic
