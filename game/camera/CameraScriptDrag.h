// CameraScriptDrag: panning the drawing camera with the hand tool. Only its class-wide flags exist
// so far: the tool-click handler switches `isRunning` on exactly while the hand tool is selected.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class CameraScriptDrag final : public Engine::Behaviour {
    KORVANE_COMPONENT(CameraScriptDrag)
public:
    static inline bool isRunning = false;
    static inline bool touchBegan = false;
};

} // namespace Korvane::Crellune::Logic
