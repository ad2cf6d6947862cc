// LogoScript: the logo scene's timer. When the scene starts it asks for LoadScene after
// `sleepTime` seconds of game time; LoadScene opens `nextSceneName` (nothing when it is empty).
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class LogoScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(LogoScript)
public:
    float sleepTime = 5;
    std::string nextSceneName;

    void Start() override { Invoke("LoadScene", sleepTime); }
    bool OnMessage(const std::string& name, const std::any& arg) override;

private:
    void LoadScene();
};

} // namespace Korvane::Crellune::Logic
