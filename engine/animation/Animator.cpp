/*
 * Plays a controller's states by keeping its own copy of the parameter values and an index into
 * the controller's states. The setters and getters go through Find, which calls Bind first, so
 * values always line up by index with the controller's parameters before one is touched. Evaluate
 * advances the state time, lets CanFire and ConditionsHold pick a transition from those values,
 * has Fire consume triggers and enter the new state, and then samples that state's clip.
 */
#include "engine/animation/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

namespace {
const char* TypeName(AnimatorControllerParameterType t) {
    switch (t) {
    case AnimatorControllerParameterType::Float: return "float";
    case AnimatorControllerParameterType::Int: return "int";
    case AnimatorControllerParameterType::Bool: return "bool";
    case AnimatorControllerParameterType::Trigger: return "trigger";
    }
    return "?";
}
using Type = AnimatorControllerParameterType;
} // namespace

void Animator::Bind() {
    const auto& c = runtimeAnimatorController;
    // The same controller with the same parameter count means the values still line up. If two
    // parameters were set and the controller then gains a third, the first two keep their values
    // and the third starts at its default.
    if (c == bound && (!c || values.size() == c->parameters.size())) return;
    std::vector<Value> fresh;
    if (c)
        for (size_t i = 0; i < c->parameters.size(); ++i) {
            const auto& p = c->parameters[i];
            // The controller grew while bound (parameters are only appended): keep the values set.
            if (c == bound && i < values.size() && values[i].type == p.type)
                fresh.push_back(values[i]);
            else
                fresh.push_back({p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
        }
    // Only a different controller resets playback; one that merely grew keeps its state and time.
    // Clearing entered makes the next Evaluate start in the new controller's default state.
    // Transitions to unknown states are reported here once, because Evaluate skips them silently.
    if (c != bound) {
        current = -1;
        entered = false;
        stateTime = 0;
        settled = false;
        if (c)
            for (const auto& s : c->states)
                for (const auto& t : s.transitions)
                    if (c->FindState(t.destination) < 0)
                        Log(LogLevel::Warning, "Animator controller \"" + c->name + "\": state \"" + s.name +
                                                   "\" has a transition to unknown state \"" + t.destination + "\"");
    }
    values = std::move(fresh);
    bound = c;
}

void Animator::Warn(const std::string& parameter, const std::string& text) {
    // insert reports whether the name was new. An unknown name and a wrong kind share this set, so
    // whichever comes first is the one logged, and changing the controller does not empty it.
    if (!warned.insert(parameter).second) return;
    Log(LogLevel::Warning, "Animator on \"" + (gameObject() ? gameObject()->name : std::string("?")) + "\": " + text);
}

Animator::Value* Animator::Find(const std::string& parameter, const char* call) {
    Bind();
    int i = bound ? bound->FindParameter(parameter) : -1;
    if (i < 0) {
        Warn(parameter, "no parameter \"" + parameter + "\" (" + call + ")");
        return nullptr;
    }
    // Points into values, so it holds only until a later Bind rebuilds the vector; callers use it
    // at once and do not keep it.
    return &values[size_t(i)];
}

void Animator::SetBool(const std::string& parameter, bool value) {
    Value* v = Find(parameter, "SetBool");
    if (!v) return;
    if (v->type != Type::Bool && v->type != Type::Trigger)
        return Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not a bool");
    v->b = value;
}

bool Animator::GetBool(const std::string& parameter) {
    Value* v = Find(parameter, "GetBool");
    if (!v) return false;
    if (v->type != Type::Bool && v->type != Type::Trigger) {
        Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not a bool");
        return false;
    }
    return v->b;
}

void Animator::SetTrigger(const std::string& parameter) {
    Value* v = Find(parameter, "SetTrigger");
    if (!v) return;
    if (v->type != Type::Trigger && v->type != Type::Bool)
        return Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not a trigger");
    v->b = true;
}

void Animator::ResetTrigger(const std::string& parameter) {
    Value* v = Find(parameter, "ResetTrigger");
    if (!v) return;
    // Stricter than SetTrigger, which also accepts a bool: a bool set that way is cleared with
    // SetBool.
    if (v->type != Type::Trigger)
        return Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not a trigger");
    v->b = false;
}

void Animator::SetFloat(const std::string& parameter, float value) {
    Value* v = Find(parameter, "SetFloat");
    if (!v) return;
    if (v->type != Type::Float)
        return Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not a float");
    v->f = value;
}

float Animator::GetFloat(const std::string& parameter) {
    Value* v = Find(parameter, "GetFloat");
    if (!v) return 0;
    if (v->type != Type::Float) {
        Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not a float");
        return 0;
    }
    return v->f;
}

void Animator::SetInteger(const std::string& parameter, int value) {
    Value* v = Find(parameter, "SetInteger");
    if (!v) return;
    if (v->type != Type::Int)
        return Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not an int");
    v->i = value;
}

int Animator::GetInteger(const std::string& parameter) {
    Value* v = Find(parameter, "GetInteger");
    if (!v) return 0;
    if (v->type != Type::Int) {
        Warn(parameter, "\"" + parameter + "\" is a " + TypeName(v->type) + " parameter, not an int");
        return 0;
    }
    return v->i;
}

bool Animator::HasParameter(const std::string& parameter) {
    Bind();
    return bound && bound->FindParameter(parameter) >= 0;
}

std::string Animator::GetCurrentStateName() {
    Bind();
    if (!bound || bound->states.empty()) return "";
    int s = current >= 0 ? current : bound->DefaultStateIndex();
    return bound->states[size_t(s)].name;
}

float Animator::GetCurrentStateNormalizedTime() const {
    if (!bound || current < 0) return 0;
    const auto& motion = bound->states[size_t(current)].motion;
    float len = motion ? motion->length() : 0;
    // Not wrapped for looping clips: 3 s into a 2 s clip gives 1.5, so an exit time once reached
    // stays reached. A state with no clip, or one of length 0, counts as fully played.
    return len > 0 ? stateTime / len : 1.0f;
}

// Every condition must hold, and an empty list holds. A condition fails if its parameter is
// unknown or its mode does not suit the type, such as Greater on a bool.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        int i = bound->FindParameter(c.parameter);
        if (i < 0) return false;
        const Value& v = values[size_t(i)];
        bool ok = false;
        switch (v.type) {
        case Type::Bool:
        case Type::Trigger:
            ok = c.mode == AnimatorConditionMode::If ? v.b : (c.mode == AnimatorConditionMode::IfNot && !v.b);
            break;
        case Type::Float:
            ok = (c.mode == AnimatorConditionMode::Greater && v.f > c.threshold) ||
                 (c.mode == AnimatorConditionMode::Less && v.f < c.threshold);
            break;
        case Type::Int: {
            // Equality needs a whole number, while the order tests use the threshold as written.
            // With 2.6, Equals matches 3, and Greater also passes for 3 but not for 2.
            int th = int(std::lround(c.threshold));
            ok = (c.mode == AnimatorConditionMode::Greater && float(v.i) > c.threshold) ||
                 (c.mode == AnimatorConditionMode::Less && float(v.i) < c.threshold) ||
                 (c.mode == AnimatorConditionMode::Equals && v.i == th) ||
                 (c.mode == AnimatorConditionMode::NotEqual && v.i != th);
            break;
        }
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::CanFire(const AnimatorStateTransition& t) const {
    // With neither an exit time nor a condition there is nothing to wait for, and such a
    // transition never fires.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime && GetCurrentStateNormalizedTime() < t.exitTime) return false;
    return ConditionsHold(t);
}

// Clears only the triggers named by the transition that fires; others stay set for a later
// evaluation.
void Animator::Fire(const AnimatorStateTransition& t, int destination) {
    for (const auto& c : t.conditions)
        if (int i = bound->FindParameter(c.parameter); i >= 0 && values[size_t(i)].type == Type::Trigger)
            values[size_t(i)].b = false;
    Enter(destination);
}

void Animator::Enter(int state) {
    current = state;
    stateTime = 0;
    // Lets the new state's clip be sampled even if the previous one had finished, including when a
    // state re-enters itself.
    settled = false;
}

void Animator::Evaluate(float deltaTime) {
    Bind();
    if (!bound || bound->states.empty()) return;
    // Keep the controller alive for this evaluation even if a posed object swaps it.
    std::shared_ptr<AnimatorController> controller = bound;
    if (!entered) {
        // Adds no frame time, so the default state starts at exactly 0. Transitions are still
        // tested below, so it can be left in this same call before its clip is ever sampled.
        Enter(controller->DefaultStateIndex());
        entered = true;
    } else {
        // With a frame of 0.1 s, speed 2 and state speed 0.5, the state moves on 0.1 s.
        stateTime += deltaTime * speed * controller->states[size_t(current)].speed;
    }

    bool fired = false;
    // Any-state transitions come first, and within a list the earlier one wins. The state's own
    // list is tried only if none fired, so a chain from one state through a second to a third
    // needs two evaluations.
    for (const auto& t : controller->anyStateTransitions) {
        int dest = controller->FindState(t.destination);
        if (dest < 0 || (dest == current && !t.canTransitionToSelf) || !CanFire(t)) continue;
        Fire(t, dest);
        fired = true;
        break;
    }
    if (!fired)
        for (const auto& t : controller->states[size_t(current)].transitions) {
            int dest = controller->FindState(t.destination);
            if (dest < 0 || !CanFire(t)) continue;
            Fire(t, dest);
            break;
        }

    // Looked up after the transitions, so a state just entered is posed at time 0 in this frame.
    // One without a clip leaves the objects as they were last posed.
    const AnimatorState& state = controller->states[size_t(current)];
    if (!state.motion) return;
    // The time may overshoot the end, but sampling clamps it, so the last pose is exact. The
    // evaluation that reaches the end still samples and then sets settled; later ones return
    // above, and other code can change the objects without being overwritten.
    bool finished = !state.motion->loop && stateTime >= state.motion->length();
    if (finished && settled) return;
    state.motion->SampleAnimation(gameObject(), stateTime);
    settled = finished;
}

void Animator::LateUpdate() { Evaluate(Time::deltaTime()); }

} // namespace Korvane::Engine
