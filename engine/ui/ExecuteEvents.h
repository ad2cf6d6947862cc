// ExecuteEvents: delivering one pointer event to the handlers on an object, or to the nearest
// object up the hierarchy that has one. Every handler component of the target object gets the
// event, in component order (a scroll view and an event trigger on one object both hear a drag).
#pragma once

#include "engine/ui/EventHandlers.h"

namespace Korvane::Engine {
class GameObject;
}

namespace Korvane::Engine::UI::ExecuteEvents {

// Calls the handlers of `type` on `target`; true when there was at least one.
bool Execute(GameObject* target, PointerEventData& eventData, EventTriggerType type);
// Whether `target` has an active handler for `type`.
bool CanHandle(const GameObject* target, EventTriggerType type);
// The first object from `start` up to the root with a handler for `type`, or null.
GameObject* GetEventHandler(GameObject* start, EventTriggerType type);
// Executes on GetEventHandler(start, type) and returns that object (null if none).
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& eventData, EventTriggerType type);

} // namespace Korvane::Engine::UI::ExecuteEvents
