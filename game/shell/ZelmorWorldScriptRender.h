// ZelmorWorldScriptRender: switches the canvas on its own object to world-space rendering when
// its scene starts (the canvas is then placed and sized like any scene object).
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class ZelmorWorldScriptRender final : public Engine::Behaviour {
    KORVANE_COMPONENT(ZelmorWorldScriptRender)
public:
    void Start() override;
};

} // namespace Korvane::Crellune::Logic
