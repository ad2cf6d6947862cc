/*
 * Finds and calls pointer handlers by testing each component of an object for the interface that
 * matches the event type. Dispatch serves both the query and the call, so CanHandle and Execute
 * agree on what a handler is. GetEventHandler climbs the parents using that query, and
 * ExecuteHierarchy then executes on the object it found.
 */
#include "engine/ui/ExecuteEvents.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace Korvane::Engine::UI::ExecuteEvents {

namespace {

// The interfaces do not derive from Component, so this is a cast across the object's bases; it
// gives null when the component lacks the interface.
template <class Interface> Interface* As(Component* c) { return dynamic_cast<Interface*>(c); }

// The handler interface of `type` on `c`, called if `call` is set; true when `c` handles it.
bool Dispatch(Component* c, EventTriggerType type, PointerEventData* data) {
    auto run = [&](auto* handler, auto method) {
        if (!handler || !handler->WantsEvent(type)) return false;
        // Null data makes this a pure query: the answer is the same but nothing is called.
        if (data) (handler->*method)(*data);
        return true;
    };
    switch (type) {
    case EventTriggerType::PointerEnter: return run(As<IPointerEnterHandler>(c), &IPointerEnterHandler::OnPointerEnter);
    case EventTriggerType::PointerExit: return run(As<IPointerExitHandler>(c), &IPointerExitHandler::OnPointerExit);
    case EventTriggerType::PointerDown: return run(As<IPointerDownHandler>(c), &IPointerDownHandler::OnPointerDown);
    case EventTriggerType::PointerUp: return run(As<IPointerUpHandler>(c), &IPointerUpHandler::OnPointerUp);
    case EventTriggerType::PointerClick: return run(As<IPointerClickHandler>(c), &IPointerClickHandler::OnPointerClick);
    case EventTriggerType::InitializePotentialDrag:
        return run(As<IInitializePotentialDragHandler>(c), &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    case EventTriggerType::BeginDrag: return run(As<IBeginDragHandler>(c), &IBeginDragHandler::OnBeginDrag);
    case EventTriggerType::Drag: return run(As<IDragHandler>(c), &IDragHandler::OnDrag);
    case EventTriggerType::EndDrag: return run(As<IEndDragHandler>(c), &IEndDragHandler::OnEndDrag);
    case EventTriggerType::Scroll: return run(As<IScrollHandler>(c), &IScrollHandler::OnScroll);
    }
    return false;
}

bool Listening(const Component* c) {
    if (!c || !c->IsAlive()) return false;
    // Behaviours can be disabled on their own; other components listen whenever their object is
    // active in the hierarchy.
    if (c->IsBehaviour()) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
    const GameObject* o = c->gameObject();
    return o && o->activeInHierarchy();
}

} // namespace

bool Execute(GameObject* target, PointerEventData& eventData, EventTriggerType type) {
    if (!target || !target->IsAlive()) return false;
    // Handlers may add or destroy components: gather first, check each again before calling.
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->Components())
        if (Listening(c.get()) && Dispatch(c.get(), type, nullptr)) handlers.emplace_back(c.get());
    bool any = false;
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        // An earlier handler may have destroyed or disabled this one since it was gathered;
        // Listening also rejects null.
        if (!Listening(c)) continue;
        // Dispatch stands left of the || on purpose: the other way round, the first success would
        // short-circuit and later handlers would not be called.
        any = Dispatch(c, type, &eventData) || any;
    }
    return any;
}

bool CanHandle(const GameObject* target, EventTriggerType type) {
    if (!target || !target->IsAlive()) return false;
    for (auto& c : target->Components())
        if (Listening(c.get()) && Dispatch(c.get(), type, nullptr)) return true;
    return false;
}

GameObject* GetEventHandler(GameObject* start, EventTriggerType type) {
    // The start object itself is tested first, and a null start gives null.
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent())
        if (CanHandle(t->gameObject(), type)) return t->gameObject();
    return nullptr;
}

GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& eventData, EventTriggerType type) {
    GameObject* handler = GetEventHandler(start, type);
    if (handler) Execute(handler, eventData, type);
    return handler;
}

} // namespace Korvane::Engine::UI::ExecuteEvents
