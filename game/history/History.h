// History: the undo/redo record of one picture, on its drawing-state object next to its
// DrawingContents.
//
// `pool` lists the recorded actions oldest first; elements 0..pointer are applied, the rest are
// undone and can be redone. A new action after undos destroys the undone strokes and stamps and
// forgets the undone fills. The history changes only scene objects (shown or hidden, a part's
// target colour, sorting orders), never the drawing-state tables. There is no size limit.
//
// Every change refreshes the undo and redo buttons (found once by the names "UndoButton" and
// "RedoButton"): interactable exactly when an undo / a redo is possible.
//
// An element whose object has been destroyed by other means is stepped over by undo and redo:
// the pointer moves as usual, nothing else is touched.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine::UI {
class Button;
}

namespace Korvane::Crellune::Logic {

class History final : public Engine::Behaviour {
    KORVANE_COMPONENT(History)
public:
    struct Element {
        enum class EType : int { Object = 0, Color = 1 };
        EType type = EType::Object;
        // The stroke or stamp object, or the filled part; not owned.
        Engine::Ref<Engine::Transform> transform;
        // For Color elements: the colour the fill applied.
        Engine::Color color{0, 0, 0, 0};
        // The object's renderer sorting order right after the action.
        int sortingOrder = 0;
    };
    using EType = Element::EType;

    Engine::Ref<Engine::UI::Button> undoBtn;
    Engine::Ref<Engine::UI::Button> redoBtn;

    void AddToPool(const Element& element);
    void UnDo();
    void Redo();
    // Drops the last element without destroying its object (the caller does that).
    void RemoveLastElement();
    // Forgets everything; touches no scene object.
    void CleanPool();
    // The last element whatever the pointer is (so possibly an undone one); null when empty.
    const Element* GetLastElement() const;
    void CheckUnDoRedoButtonsStatus();
    int GetPoolSize() const { return static_cast<int>(pool.size()); }
    int GetPointer() const { return pointer; }
    // Read-only view for checks from outside.
    const std::vector<Element>& Pool() const { return pool; }

private:
    // The latest element at or before `index` of the same type about the same live object.
    const Element* getPreviousElementOf(const Element& element, int index) const;
    static void SetSortingOrder(Engine::Transform* target, int sortingOrder);
    static void EnableButton(Engine::UI::Button* btn);
    static void DisableButton(Engine::UI::Button* btn);

    int pointer = -1;
    std::vector<Element> pool;
};

} // namespace Korvane::Crellune::Logic
