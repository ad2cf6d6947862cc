// AnimatorController: an authored state machine that an Animator runs. Content code builds one in
// C++ and shares it (shared_ptr) between every animator that uses it; behaviours only set the
// parameters by name.
//
//   auto c = std::make_shared<AnimatorController>("Dialog");
//   c->AddParameter("On", AnimatorControllerParameterType::Trigger);
//   c->AddState("Hidden", hiddenClip);                   // the first state is the default
//   c->AddState("Shown", showClip);
//   c->AddTransition("Hidden", "Shown").When(AnimatorConditionMode::If, "On");
//   c->AddAnyStateTransition("Hidden").When(AnimatorConditionMode::If, "Off");
//
// Rules the Animator follows:
// - At most one transition fires per frame: any-state transitions first, then the current
//   state's, each list in the order added; the first whose conditions all hold (and whose exit
//   time has passed, if it has one) wins. Transitions are instant (no cross-fade); the new state
//   starts its clip at time 0 in that same frame.
// - A transition needs a condition or an exit time; one with neither never fires.
// - Firing a transition consumes the triggers its conditions test.
// - An any-state transition does not re-enter the state it leads to unless canTransitionToSelf.
// - Conditions: bools and triggers with If / IfNot; floats with Greater / Less (strict); ints
//   with Greater / Less / Equals / NotEqual.
// - Exit time is normalized (1 = the clip's length): the transition may fire once the state has
//   played that far. A state without a clip (or a zero-length one) is at its end at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace Korvane::Engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorStateTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false; // any-state transitions only

    AnimatorStateTransition& When(AnimatorConditionMode mode, const std::string& parameter, float threshold = 0) {
        conditions.push_back({mode, parameter, threshold});
        return *this;
    }
    AnimatorStateTransition& ExitTime(float normalized) {
        hasExitTime = true;
        exitTime = normalized;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> motion; // may be null: a state that poses nothing
    float speed = 1;
    std::vector<AnimatorStateTransition> transitions;
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;
    std::string defaultState; // empty: the first state

    // The Add* calls return references into the controller: use them at once (as in the example
    // above), before the next Add*.
    AnimatorControllerParameter& AddParameter(const std::string& parameterName, AnimatorControllerParameterType type);
    AnimatorState& AddState(const std::string& stateName, std::shared_ptr<AnimationClip> motion = nullptr);
    // From a state (by name) to another. An unknown state name is logged once and gives a
    // transition that is never used.
    AnimatorStateTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorStateTransition& AddAnyStateTransition(const std::string& to);

    // -1 when there is no such state.
    int FindState(const std::string& stateName) const;
    int FindParameter(const std::string& parameterName) const;
    int DefaultStateIndex() const;

private:
    AnimatorStateTransition discarded;
};

} // namespace Korvane::Engine
