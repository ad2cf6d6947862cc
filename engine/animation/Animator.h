// Animator: runs an AnimatorController on its object. Behaviours talk to it only through named
// parameters; the controller (authored by content code) decides what those mean on screen.
//
// Parameters: bool, trigger, float and int, created from the controller's defaults when the
// controller is bound (on first use, and again whenever runtimeAnimatorController changes).
// - SetTrigger sets a trigger until a transition consumes it (or ResetTrigger clears it).
// - SetBool also works on a trigger: false withdraws a trigger that was set and not yet consumed,
//   true sets it. SetTrigger on a bool sets it true, where it stays (no transition consumes a
//   bool), so content may author a fired-and-withdrawn parameter as a state to hold.
// - An unknown name, or a call of the wrong kind for the parameter, logs one warning per
//   animator and name and does nothing (getters answer false / 0).
//
// Evaluation runs in LateUpdate, after every Update of the frame, so parameters set anywhere
// during Update take effect in the same frame: advance the state's time by
// deltaTime x speed x state speed, fire at most one transition, then pose the objects from the
// current state's clip. The first evaluation enters the default state at time 0. A finished
// non-looping clip writes its last pose once and then leaves the objects alone.
// While the animator is disabled or its object inactive, it is paused: state, time and
// parameters are kept for when it comes back.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

class Animator final : public Behaviour {
    KORVANE_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1; // multiplies the frame time; 0 freezes the animation

    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter);
    void SetTrigger(const std::string& parameter);
    void ResetTrigger(const std::string& parameter);
    void SetFloat(const std::string& parameter, float value);
    float GetFloat(const std::string& parameter);
    void SetInteger(const std::string& parameter, int value);
    int GetInteger(const std::string& parameter);
    bool HasParameter(const std::string& parameter);

    // The current state's name (the default state before the first evaluation); "" without states.
    std::string GetCurrentStateName();
    bool IsInState(const std::string& stateName) { return GetCurrentStateName() == stateName; }
    // Seconds / clip lengths played in the current state.
    float GetCurrentStateTime() const { return stateTime; }
    float GetCurrentStateNormalizedTime() const;

    // One evaluation with an explicit frame time (LateUpdate calls it with Time::deltaTime()).
    void Evaluate(float deltaTime);

    void LateUpdate() override;

private:
    struct Value {
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void Bind();
    Value* Find(const std::string& parameter, const char* call);
    void Warn(const std::string& parameter, const std::string& text);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    bool CanFire(const AnimatorStateTransition& t) const;
    void Fire(const AnimatorStateTransition& t, int destination);
    void Enter(int state);

    std::shared_ptr<AnimatorController> bound;
    std::vector<Value> values; // parallel to the controller's parameters
    std::set<std::string> warned;
    int current = -1;
    float stateTime = 0;
    bool entered = false;
    bool settled = false; // a finished non-looping clip has written its last pose
};

} // namespace Korvane::Engine
