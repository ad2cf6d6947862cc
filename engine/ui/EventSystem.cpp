/*
 * Replays each frame's input events as UI events, keeping one PointerEventData per mouse or finger
 * between frames. Process routes an event to Move, which raycasts, updates hover and continues a
 * drag, and then to Press or Release where needed. Those steps rely on the hit Move has just
 * stored. Pointers without an event in the frame are raycast again afterwards, so hover follows UI
 * that moves by itself.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Raycaster.h"

namespace Korvane::Engine::UI {

namespace {
EventSystem*& Current() {
    static EventSystem* system = nullptr;
    return system;
}
constexpr float DoubleClickTime = 0.3f;

// Null when the last raycast hit nothing or the object hit has since gone.
GameObject* Over(const PointerEventData& p) {
    return p.pointerCurrentRaycast.gameObject.Get();
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<GameObject>& r) { return r.Get() == o; });
}
} // namespace

EventSystem::EventSystem() : previous(Current()) {
    Current() = this;
}
EventSystem::~EventSystem() {
    if (Current() == this) Current() = previous;
}
EventSystem* EventSystem::current() {
    return Current();
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pointerEnter;
}

void EventSystem::BeforeUpdate() {
    // Runs before the events so that raycasts test up-to-date rectangles, and also when there is
    // no input at all.
    Canvas::ForceUpdateCanvases();
    Input* input = Input::Current();
    if (!input) return;
    int frame = Time::frameCount();
    for (const InputEvent& e : input->FrameEvents())
        Process(e);

    // The UI may have moved under pointers that did not move: refresh what they are over.
    for (auto& [id, p] : pointers) {
        // Move has already raycast the pointers that had an event. The others get a zero delta and
        // no Drag call, so a held but still pointer can change hover without producing drag
        // events.
        if (lastEventFrame[id] == frame) continue;
        if (id == PointerEventData::MousePointerId && !mouseSeen) continue;
        p.Reset();
        p.delta = {};
        Raycast(p);
        UpdateHover(p, Over(p));
    }
}

void EventSystem::Raycast(PointerEventData& p) {
    p.pointerCurrentRaycast = RaycastTopmost(p.position);
}

void EventSystem::Process(const InputEvent& e) {
    using T = InputEvent::Type;
    int frame = Time::frameCount();
    switch (e.type) {
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp: {
        // Presses and releases of other buttons are dropped before they touch the pointer; moves
        // pass whatever their button value.
        if (e.button != 0 && e.type != T::MouseMove) return;
        mouseSeen = true;
        PointerEventData& p = pointers[PointerEventData::MousePointerId];
        p.pointerId = PointerEventData::MousePointerId;
        lastEventFrame[p.pointerId] = frame;
        Move(p, e.position);
        // The pressed checks ignore a second down without an up, and an up whose down was never
        // seen.
        if (e.type == T::MouseDown && !p.pressed) Press(p);
        if (e.type == T::MouseUp && p.pressed) Release(p);
        return;
    }
    case T::Wheel: {
        auto it = pointers.find(PointerEventData::MousePointerId);
        if (it == pointers.end()) return;
        PointerEventData& p = it->second;
        p.Reset();
        p.scrollDelta = {0, e.wheel};
        // Uses the hit stored by the last move or refresh rather than raycasting again.
        // lastEventFrame is left alone, so the mouse still gets its hover refresh this frame.
        if (GameObject* handler = ExecuteEvents::GetEventHandler(Over(p), EventTriggerType::Scroll))
            ExecuteEvents::Execute(handler, p, EventTriggerType::Scroll);
        p.scrollDelta = {};
        return;
    }
    case T::TouchDown: {
        PointerEventData& p = pointers[e.fingerId];
        p.pointerId = e.fingerId;
        lastEventFrame[e.fingerId] = frame;
        // Runs before the new position is stored, so the old press ends at the place the finger
        // was last seen.
        if (p.pressed) Release(p); // a finger that went down again without an up
        // Set ahead of Move so that its delta is zero; otherwise the jump from the finger's old
        // position would count as movement.
        p.position = e.position;
        Move(p, e.position);
        Press(p);
        return;
    }
    case T::TouchMove: {
        auto it = pointers.find(e.fingerId);
        if (it == pointers.end()) return;
        lastEventFrame[e.fingerId] = frame;
        Move(it->second, e.position);
        return;
    }
    case T::TouchUp:
    case T::TouchCancel: {
        auto it = pointers.find(e.fingerId);
        if (it == pointers.end()) return;
        PointerEventData& p = it->second;
        // The final move comes first so that the release sees the hit at the lifting point, and
        // may still deliver a last drag step.
        Move(p, e.position);
        if (p.pressed) Release(p);
        // Sends the exits while the entry still exists, since p refers into the map and is invalid
        // after the erase.
        UpdateHover(p, nullptr);
        pointers.erase(it);
        lastEventFrame.erase(e.fingerId);
        return;
    }
    default:
        return;
    }
}

void EventSystem::Move(PointerEventData& p, Vector2 position) {
    p.Reset();
    p.delta = position - p.position;
    p.position = position;
    Raycast(p);
    UpdateHover(p, Over(p));
    if (p.pressed) Drag(p);
}

void EventSystem::Press(PointerEventData& p) {
    p.Reset();
    p.pressed = true;
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    // Keeps the hit of the press, as pointerCurrentRaycast is replaced on later moves.
    p.pointerPressRaycast = p.pointerCurrentRaycast;

    GameObject* over = Over(p);
    GameObject* owner = ExecuteEvents::ExecuteHierarchy(over, p, EventTriggerType::PointerDown);
    // Lets an object that handles just clicks own the press, which Release needs to match it. A
    // down handler found first takes ownership instead, even if the click handler is another
    // object.
    if (!owner) owner = ExecuteEvents::GetEventHandler(over, EventTriggerType::PointerClick);

    float now = Time::time();
    // Time is measured from press to press on the same owner: presses at 1.0, 1.2 and 1.6 seconds
    // count 1, 2 and 1, because the last gap of 0.4 exceeds the limit.
    if (owner && owner == p.lastPress.Get() && now - p.clickTime < DoubleClickTime)
        ++p.clickCount;
    else
        p.clickCount = 1;
    p.clickTime = now;

    p.pointerPress = owner;
    p.rawPointerPress = over;
    p.pointerDrag = ExecuteEvents::GetEventHandler(over, EventTriggerType::Drag);
    // Sent after useDragThreshold was set to true, so a handler can clear it to have the drag
    // begin on the first movement.
    if (GameObject* drag = p.pointerDrag.Get())
        ExecuteEvents::Execute(drag, p, EventTriggerType::InitializePotentialDrag);
}

void EventSystem::Release(PointerEventData& p) {
    p.Reset();
    p.pressed = false;
    GameObject* over = Over(p);
    GameObject* owner = p.pointerPress.Get();
    // Depends on the press owner and not on what is under the pointer, so a release elsewhere
    // still delivers the up.
    if (owner) ExecuteEvents::Execute(owner, p, EventTriggerType::PointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(over, EventTriggerType::PointerClick);
    // A click needs the release to resolve to the same object that owns the press; moving between
    // two children of one button still clicks it.
    if (owner && owner == clickHandler && p.eligibleForClick)
        ExecuteEvents::Execute(owner, p, EventTriggerType::PointerClick);
    // The dragging flag is set after BeginDrag, so a press that never passed the threshold gets no
    // EndDrag.
    if (GameObject* drag = p.pointerDrag.Get(); drag && p.dragging)
        ExecuteEvents::Execute(drag, p, EventTriggerType::EndDrag);
    // Cleared after the handlers have run, so they can still read the press and drag state. The
    // owner is kept in lastPress for the next press to compare.
    p.eligibleForClick = false;
    p.lastPress = owner;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.pointerDrag = nullptr;
    p.dragging = false;
}

void EventSystem::Drag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.Get();
    if (!drag || !p.IsPointerMoving()) return;
    if (!p.dragging) {
        float threshold = std::max(0.0f, pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100 and begins the drag.
        bool far = (p.position - p.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (p.useDragThreshold && !far) return;
        ExecuteEvents::Execute(drag, p, EventTriggerType::BeginDrag);
        p.dragging = true;
    }
    // The press is cleared after its up is sent, so Release does not send a second one. When the
    // owner is also the drag target it keeps the press and may still be clicked.
    if (GameObject* owner = p.pointerPress.Get(); owner && owner != drag) {
        ExecuteEvents::Execute(owner, p, EventTriggerType::PointerUp);
        p.eligibleForClick = false;
        p.lastPress = owner;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above may have changed or destroyed the drag target.
    if (GameObject* d = p.pointerDrag.Get()) ExecuteEvents::Execute(d, p, EventTriggerType::Drag);
}

void EventSystem::UpdateHover(PointerEventData& p, GameObject* newEnter) {
    GameObject* old = p.pointerEnter.Get();
    if (!newEnter || !old) {
        // Handlers receive p and could alter its hovered list, so the loop runs over a copy. If
        // the old target has vanished, this is also how its surviving ancestors get their exit
        // before the new chain is entered.
        auto hovered = p.hovered;
        for (auto& h : hovered)
            if (GameObject* o = h.Get()) ExecuteEvents::Execute(o, p, EventTriggerType::PointerExit);
        p.hovered.clear();
        if (!newEnter) {
            p.pointerEnter = nullptr;
            return;
        }
        old = nullptr;
    }
    if (old == newEnter) return;

    // Objects above both keep the pointer: no exit, no enter for them.
    Transform* common = nullptr;
    // Moving from A to B under one Panel makes Panel the common object: A exits, B enters and
    // Panel hears nothing. With no shared ancestor, both chains run up to their roots.
    if (old)
        for (Transform* t = newEnter->transform(); t && !common; t = t->parent())
            if (old->transform()->IsChildOf(t)) common = t;

    if (old) {
        for (Transform* t = old->transform(); t && t != common; t = t->parent()) {
            GameObject* o = t->gameObject();
            ExecuteEvents::Execute(o, p, EventTriggerType::PointerExit);
            std::erase_if(p.hovered, [o](const Ref<GameObject>& r) { return !r || r.Get() == o; });
        }
    }
    // Stored before the enter calls, so handlers already see the new target in p.
    p.pointerEnter = newEnter;
    for (Transform* t = newEnter->transform(); t && t != common; t = t->parent()) {
        GameObject* o = t->gameObject();
        ExecuteEvents::Execute(o, p, EventTriggerType::PointerEnter);
        if (!Contains(p.hovered, o)) p.hovered.emplace_back(o);
    }
}

} // namespace Korvane::Engine::UI
