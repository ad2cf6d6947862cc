// WebScriptPrint: the screen capture handed to a hosting web page. Only its class-wide flag exists
// so far: while a capture runs, the game manager passes no input to the drawing features.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class WebScriptPrint final : public Engine::Behaviour {
    KORVANE_COMPONENT(WebScriptPrint)
public:
    static inline bool isRunning = false;
};

} // namespace Korvane::Crellune::Logic
