// WhiteScriptArea: the dimming overlay behind confirm dialogs. Every overlay object of a scene
// shares one animator (the first overlay created registers its own); Show and Hide are class-wide
// and only fire / clear the parameter "Running". The shared animator is a checked handle, so once
// its overlay is gone (the scene ended) Show and Hide do nothing until a new overlay registers.
// Each time an overlay object is enabled, the overlay is hidden.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class WhiteScriptArea final : public Engine::Behaviour {
    KORVANE_COMPONENT(WhiteScriptArea)
  public:
    void Awake() override;
    void OnEnable() override;

    static void Show();
    static void Hide();
    // The shared animator, or null (for checks from outside).
    static Engine::Animator* SharedAnimator() { return WhiteAreaAnimator.Get(); }

  private:
    static inline Engine::Ref<Engine::Animator> WhiteAreaAnimator;
};

} // namespace Korvane::Crellune::Logic
