// EventTrigger: listeners per pointer event type on one UI object (the drawing area's enter,
// exit, down and up; a scroll view's drag begin and end). It takes only the event types it has
// entries for, so an object with a trigger for presses still lets drags reach a scroll view
// around it. Several entries of one type are called in order.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Korvane::Engine::UI {

class EventTrigger final : public Behaviour,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IInitializePotentialDragHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler,
                           public IScrollHandler {
    KORVANE_COMPONENT(EventTrigger)
public:
    using TriggerEvent = UIEvent<PointerEventData&>;
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        TriggerEvent callback;
    };
    std::vector<Entry> triggers;

    // The first entry of the type, made when there is none.
    TriggerEvent& Get(EventTriggerType type);

    bool WantsEvent(EventTriggerType type) const override;

    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Fire(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
    void OnScroll(PointerEventData& e) override { Fire(EventTriggerType::Scroll, e); }

private:
    void Fire(EventTriggerType type, PointerEventData& e);
};

} // namespace Korvane::Engine::UI
