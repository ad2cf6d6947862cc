// PimsyScript: carries one class-wide picture index. Nothing in the app reads or writes it; it is
// kept so that scenes referring to it still load.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class PimsyScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(PimsyScript)
public:
    static inline int currentShapeIndex = 0;
};

} // namespace Korvane::Crellune::Logic
