// TrashDialog: clearing in the drawing scene. A trash button in the top bar (left of the camera
// and home slots) asks "Clear this picture?" in the "TrashConfirmDialog"; the tick clears the
// current picture with a short sweep sound, the cross keeps it. Both answers go to the UI hub.
#pragma once

#include "engine/core/Object.h"

namespace Korvane::Engine {
class Transform;
}

namespace Korvane::Crellune::Logic {

class UIScriptEvents;

// `canvas`: the scene's UI canvas root; `topBar`: the bar the trash button goes into.
void BuildTrashControls(Engine::Transform* canvas, Engine::Transform* topBar,
                        Engine::Ref<UIScriptEvents> hub);

} // namespace Korvane::Crellune::Logic
