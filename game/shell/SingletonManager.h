// SingletonManager: the manager factory a scene carries. When its object is created it makes an
// instance of every template in `values` that has no active object of the same name yet (in any
// scene, survivors included), named exactly like the template. Keeping the instances across
// scene changes is each manager's own business.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

class SingletonManager final : public Engine::Behaviour {
    KORVANE_COMPONENT(SingletonManager)
public:
    std::vector<Engine::Ref<Engine::GameObject>> values;

    void Awake() override { InitManagers(); }

private:
    void InitManagers();
};

} // namespace Korvane::Crellune::Logic
