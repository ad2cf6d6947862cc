// PointerCursor: a drawn arrow pointer that follows the mouse in scenes without a tool cursor
// (the app hides the system's pointer). Hidden on touch platforms, where nothing points.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class PointerCursor final : public Engine::Behaviour {
    KORVANE_COMPONENT(PointerCursor)
public:
    void Start() override;
    void LateUpdate() override;
};

} // namespace Korvane::Crellune::Logic
