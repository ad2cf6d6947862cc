// EventSystem: turns the pointer stream of each frame into UI events. An engine system: add it to
// the Runtime (runtime.AddSystem(&events)); its BeforeUpdate runs before any behaviour's Update,
// so a press on a UI element is handled in the frame it begins.
//
// Each frame it first runs the UI's layout pass (Canvas::ForceUpdateCanvases), then replays this
// frame's input events in order (a press and a release inside one frame are both delivered). The
// mouse (left button) is pointer -1, each touch is the pointer of its finger id. Per pointer:
//   enter / exit    to the object under it and its ancestors, as the topmost hit changes (also
//                   when the UI moves under a still pointer); a lifted touch exits everything;
//   down            to the nearest object up from the hit with a down handler; that object (or,
//                   without one, the nearest click handler) owns the press;
//   up              to the press owner on release, wherever the pointer is;
//   click           to the press owner if the release is over it (it is the click handler there);
//   drag            the nearest drag handler up from the hit gets InitializePotentialDrag on the
//                   press, BeginDrag once the pointer moved pixelDragThreshold pixels, Drag for
//                   every move, EndDrag on release. A drag that begins takes the press away from a
//                   different press owner (it gets its up, and no click follows).
//   scroll          the mouse wheel, to the nearest scroll handler under the mouse.
// The right and middle mouse buttons do not take part.
//
// The layout pass runs once more when the frame is drawn, after LateUpdate (each canvas at the
// start of the render pass), so sprites under UI rectangles are drawn where this frame's layout
// puts them.
#pragma once

#include <map>

#include "engine/Runtime.h"
#include "engine/ui/PointerEventData.h"

namespace Korvane::Engine::UI {

class EventSystem final : public EngineSystem {
  public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The most recently made event system that is still alive, or null.
    static EventSystem* current();

    float pixelDragThreshold = 10;

    void BeforeUpdate() override;

    // Whether the pointer is over a UI graphic that takes raycasts.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MousePointerId) const;
    // The state of a pointer, or null if it is not known (a touch that is not down).
    const PointerEventData* GetPointer(int pointerId) const;

  private:
    void Process(const InputEvent& e);
    void Move(PointerEventData& p, Vector2 position);
    void Press(PointerEventData& p);
    void Release(PointerEventData& p);
    void Drag(PointerEventData& p);
    void UpdateHover(PointerEventData& p, GameObject* newEnter);
    void Raycast(PointerEventData& p);

    std::map<int, PointerEventData> pointers;
    std::map<int, int> lastEventFrame;
    bool mouseSeen = false;
    EventSystem* previous = nullptr;
};

} // namespace Korvane::Engine::UI
