// PointerEventData: what the event system knows about one pointer (the mouse, or one touch) while
// it delivers an event: where it is, where it was pressed, which objects it is over, pressing and
// dragging, and the raycast hit under it. Handlers receive it by reference; Use() marks it used.
//
// EventTriggerType names every event the UI delivers; handlers and event triggers are keyed by it.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine::UI {

class Graphic;

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll,
};

// One graphic under a screen point; lists of them are ordered topmost first.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool IsValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    static constexpr int MousePointerId = -1;

    int pointerId = MousePointerId;
    Vector2 position;      // screen pixels, bottom-left origin
    Vector2 delta;         // since the previous event of this pointer
    Vector2 pressPosition; // where the current press began
    Vector2 scrollDelta;   // wheel notches (y positive away from the user)
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false; // the button or finger is down

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;    // the object the pointer is over (the hit itself)
    Ref<GameObject> pointerPress;    // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress; // the object under the pointer at the press
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    Ref<GameObject> lastPress;       // the owner of the previous press (double clicks)
    std::vector<Ref<GameObject>> hovered; // pointerEnter and its ancestors that got an enter

    bool used() const { return usedFlag; }
    void Use() { usedFlag = true; }
    void Reset() { usedFlag = false; }
    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }

private:
    bool usedFlag = false;
};

} // namespace Korvane::Engine::UI
