// ThicknessSize: one line-thickness choice (a UI image). `value` is a stroke's base width in world
// units. The selected choice is drawn half transparent.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class ThicknessSize final : public Engine::Behaviour {
    KORVANE_COMPONENT(ThicknessSize)
public:
    float value = 0.025f;

    // Keep the image's red, green and blue; alpha 0.5 (selected) or 1.
    void EnableSelection();
    void DisableSelection();
};

} // namespace Korvane::Crellune::Logic
