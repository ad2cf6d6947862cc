// EscapeScriptEvent: the back key (Escape, or the device's back key). With `leaveTheApplication`
// set it shows the scene's "ExitConfirmDialog" (nothing when the scene has none); otherwise it
// opens `sceneName` (nothing when empty). OnEscapeClick can also be bound to a button.
#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class EscapeScriptEvent final : public Engine::Behaviour {
    KORVANE_COMPONENT(EscapeScriptEvent)
public:
    std::string sceneName;
    bool leaveTheApplication = false;

    void Update() override;
    void OnEscapeClick();

private:
    Engine::Routine LoadSceneAsync();
};

} // namespace Korvane::Crellune::Logic
