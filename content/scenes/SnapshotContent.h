// The snapshot's content in the drawing scene: the camera button in the top bar (the second slot
// from its right end), a white flash over the whole screen, the logo that only the saved picture
// carries (bottom right, over the colours' strip, which the picture leaves out), the shutter sound,
// and the WebScriptPrint that hides `hidden` while it captures.
//
// Build it after everything it hides: it is then also the last of the scene to be destroyed, so
// an unfinished capture brings back only what outlives the scene.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Korvane::Engine {
class GameObject;
class Transform;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class UIScriptEvents;

void BuildSnapshot(Engine::Transform* topBar, Engine::Ref<UIScriptEvents> hub,
                   const std::vector<Engine::GameObject*>& hidden);

} // namespace Korvane::Crellune::Logic
