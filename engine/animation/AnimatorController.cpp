/*
 * Keeps an animation state machine's parameters, states and transitions in vectors and finds
 * entries by a linear search on their names. Adding a name that exists updates that entry in
 * place, so indexes handed out earlier stay valid. A transition is stored with the state it
 * leaves, which must already exist, while its destination is kept as unchecked text and may be
 * added later.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/core/Log.h"

namespace Korvane::Engine {

AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& parameterName,
                                                              AnimatorControllerParameterType type) {
    // Only the type changes for a known name; its default values stay.
    if (int i = FindParameter(parameterName); i >= 0) {
        parameters[size_t(i)].type = type;
        return parameters[size_t(i)];
    }
    parameters.push_back({parameterName, type});
    return parameters.back();
}

AnimatorState& AnimatorController::AddState(const std::string& stateName, std::shared_ptr<AnimationClip> motion) {
    if (int i = FindState(stateName); i >= 0) {
        // Replaces the clip alone, keeping speed and transitions; leaving out the motion argument
        // clears the clip.
        states[size_t(i)].motion = std::move(motion);
        return states[size_t(i)];
    }
    AnimatorState& state = states.emplace_back();
    state.name = stateName;
    state.motion = std::move(motion);
    return state;
}

AnimatorStateTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    int i = FindState(from);
    if (i < 0) {
        Log(LogLevel::Warning, "Animator controller \"" + name + "\" has no state \"" + from + "\" to leave");
        // Emptied on each failure so that conditions chained onto an earlier failed call do not
        // pile up.
        discarded = {};
        return discarded;
    }
    states[size_t(i)].transitions.emplace_back().destination = to;
    return states[size_t(i)].transitions.back();
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    anyStateTransitions.emplace_back().destination = to;
    return anyStateTransitions.back();
}

int AnimatorController::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : FindState(defaultState);
    // A defaultState that matches no state falls back to the first one.
    return i >= 0 ? i : 0;
}

} // namespace Korvane::Engine
