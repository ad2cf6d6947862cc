// The drawing scene's cameras and their controls.
//
// Cameras: "MainCamera" stays still and draws the UI and the cursor (layer "UI"), so the controls
// and the pointer never move; "MiddleCamera" draws the pictures and the drawing (every other
// layer) and is the one the zoom and the drag move, and the one presses are drawn through; it
// draws only the drawing area the panels leave free (DrawAreaScissor), over a still "Backdrop"
// that clears the screen. "CursorZoomCamera" draws the same into the round lens near the
// drawing's top-left corner while a stroke is drawn. Over the drawing's bottom-right corner sits
// a small stack of zoom in, zoom out and reset buttons. At the starting zoom the middle camera
// shows exactly what the main one would, so everything lines up with the UI.
#pragma once

#include "engine/core/Object.h"

namespace Korvane::Engine {
class Camera;
class GameObject;
} // namespace Korvane::Engine
namespace Korvane::Engine::UI {
class RawImage;
}

namespace Korvane::Crellune::Logic {

class UIScriptEvents;

struct CameraRig {
    Engine::Camera* drawCamera = nullptr;            // "MiddleCamera"
    Engine::UI::RawImage* magnifierOutput = nullptr; // "CursorZoomOutput", hidden by the game manager
};

// Call once the main camera, the UI canvas, its drawing area and the cursor exist.
CameraRig BuildCameraRig(Engine::Camera* mainCamera, Engine::GameObject* canvas, Engine::GameObject* drawArea,
                         Engine::GameObject* cursor, Engine::Ref<UIScriptEvents> hub);

} // namespace Korvane::Crellune::Logic
