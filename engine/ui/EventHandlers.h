// Pointer-event handler interfaces. A behaviour that wants an event inherits the matching
// interface next to Behaviour (class ScrollRect : public Behaviour, public IDragHandler, ...);
// the event system finds it by type on the objects under the pointer and calls it while the
// behaviour is active and enabled.
//
// WantsEvent lets a component that implements many interfaces (the event trigger) take only the
// events it has listeners for, so it does not swallow, say, the drags of a scroll view around it.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace Korvane::Engine::UI {

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
    virtual bool WantsEvent(EventTriggerType type) const {
        (void)type;
        return true;
    }
};

class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

} // namespace Korvane::Engine::UI
