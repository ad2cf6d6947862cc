// ConfirmDialog: content for yes/no questions. A dialog is a big card in the middle of the screen
// with a picture, the question, and two round picture buttons: a green tick ("YesButton") and a
// red cross ("NoButton"). It pops in over the scene's dimming overlay "whiteArea", which washes
// the screen out in white and catches every press that misses the card, and shrinks away again.
//
// The dialog object (named as asked) carries a ConfirmScriptDialog and the animator its "On" /
// "Off" drive; the overlay carries a WhiteScriptArea and the animator its "Running" drives. The
// first dialog built in a scene makes the overlay. Overlay and dialogs live on "DialogCanvas", a
// canvas made from the scene's canvas settings and drawn above it, so UI built later in the scene
// stays beneath them (and the cursor, on its own sorting layer, above).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Korvane::Engine {
class GameObject;
class Sprite;
class Transform;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class ConfirmScriptDialog;

// An answer handler gets the pressed button's object ("YesButton" or "NoButton").
using ConfirmAnswer = std::function<void(Engine::GameObject* button)>;

struct ConfirmDialogContent {
    std::string name;     // the dialog object's name, e.g. "TrashConfirmDialog"
    std::string question; // shown big on the card
    std::string picture;  // an icon of content/assets/icons/ shown above the question; "" for none
    ConfirmAnswer onYes;
    ConfirmAnswer onNo;
};

// Builds the dialog, hidden. `sceneCanvas` is the scene's UI canvas root (the dialog canvas copies
// its settings); a parent without a Canvas gets the overlay and dialog as children instead.
ConfirmScriptDialog* BuildConfirmDialog(Engine::Transform* sceneCanvas, const ConfirmDialogContent& content);

// The scene's overlay: the active object "whiteArea" if there is one, else a new one.
Engine::GameObject* BuildWhiteArea(Engine::Transform* sceneCanvas);

} // namespace Korvane::Crellune::Logic
