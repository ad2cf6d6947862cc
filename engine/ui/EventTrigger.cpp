/*
 * Searches one list of entries by event type; a type counts as wanted once it has an entry, even
 * one without listeners.
 */
#include "engine/ui/EventTrigger.h"

namespace Korvane::Engine::UI {

// The reference points into the vector, so adding another entry can invalidate it.
EventTrigger::TriggerEvent& EventTrigger::Get(EventTriggerType type) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback;
    triggers.push_back({type, {}});
    return triggers.back().callback;
}

bool EventTrigger::WantsEvent(EventTriggerType type) const {
    for (auto& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    // By index: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}

} // namespace Korvane::Engine::UI
