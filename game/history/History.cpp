/*
 * Keeps the recorded strokes and fills in a list, with a pointer at the last applied one, and
 * steps that pointer back and forward. UnDo acts on the element at the pointer and then moves
 * down; Redo moves up first and then acts, so both handle the same element. A fill stores only its
 * own result, so undoing it means searching the list for the part's earlier fill. Each change to
 * the list or the pointer ends by refreshing the buttons.
 */
#include "game/history/History.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/history/FillablePart.h"

namespace Korvane::Crellune::Logic {

using Engine::Transform;

void History::AddToPool(const Element& element) {
    // Once this history or its object is destroyed, nothing is recorded and the list stays as it
    // was.
    if (!IsAlive() || !gameObject() || !gameObject()->IsAlive()) return;
    // The undone tail is gone for good: its strokes and stamps are destroyed, its fills forgotten.
    for (int i = GetPoolSize() - 1; i >= pointer + 1; --i) {
        const Element& undone = pool[static_cast<size_t>(i)];
        if (undone.type == EType::Object)
            if (Transform* target = undone.transform.Get()) Engine::Destroy(target->gameObject());
        // Working from the back keeps the lower indices valid. With five elements and the pointer
        // at 2, indices 4 and 3 go and three elements remain.
        pool.erase(pool.begin() + i);
    }
    // The size before the push is the index the new element will get, 3 in that example.
    pointer = GetPoolSize();
    pool.push_back(element);
    CheckUnDoRedoButtonsStatus();
}

void History::UnDo() {
    if (pointer < 0) return;
    const Element e = pool[static_cast<size_t>(pointer)];
    // An element whose object was destroyed elsewhere is stepped over.
    if (Transform* target = e.transform.Get()) {
        if (e.type == EType::Color) {
            // The search starts one below the pointer, otherwise it would find this element
            // itself. For a part filled red and then blue, undoing the blue finds the red.
            const Element* previous = getPreviousElementOf(e, pointer - 1);
            FillablePart* part = target->gameObject()->GetComponent<FillablePart>();
            if (previous) {
                if (part) part->SetColor(previous->color);
                SetSortingOrder(target, previous->sortingOrder);
            } else if (part) {
                // With no earlier fill on record, the part returns to the state it was created in.
                part->ApplyInitialColor();
                part->ApplyInitialSortingOrder();
            }
        } else {
            if (target->gameObject()->activeSelf()) target->gameObject()->SetActive(false);
            SetSortingOrder(target, e.sortingOrder);
        }
    }
    // The pointer moves even when the object is gone, so a dead element cannot block the ones
    // below it.
    --pointer;
    CheckUnDoRedoButtonsStatus();
}

void History::Redo() {
    // At the last element there is nothing to redo: with three elements that is pointer 2.
    if (pointer + 1 >= GetPoolSize()) return;
    ++pointer;
    const Element e = pool[static_cast<size_t>(pointer)];
    if (Transform* target = e.transform.Get()) {
        if (e.type == EType::Color) {
            if (auto* part = target->gameObject()->GetComponent<FillablePart>()) part->SetColor(e.color);
        } else {
            // UnDo left the object inactive, so flipping the state shows it again.
            target->gameObject()->SetActive(!target->gameObject()->activeSelf());
        }
        SetSortingOrder(target, e.sortingOrder);
    }
    CheckUnDoRedoButtonsStatus();
}

void History::RemoveLastElement() {
    if (pool.empty()) return;
    pool.pop_back();
    // Called for an element just added, so the pointer is normally at it. After an undo it is
    // already below: it stays, and never drops under -1.
    if (pointer > GetPoolSize() - 1) pointer = GetPoolSize() - 1;
    CheckUnDoRedoButtonsStatus();
}

void History::CleanPool() {
    pool.clear();
    // -1 means that nothing is applied; the next recorded element gets index 0.
    pointer = -1;
    CheckUnDoRedoButtonsStatus();
}

// The result points into the list's own storage, so use it before the list next changes.
const History::Element* History::GetLastElement() const {
    return pool.empty() ? nullptr : &pool.back();
}

const History::Element* History::getPreviousElementOf(const Element& element, int index) const {
    if (index < 0 || index >= GetPoolSize()) return nullptr;
    const Transform* target = element.transform.Get();
    if (!target) return nullptr; // a gone object matches nothing
    for (int i = index; i >= 0; --i) {
        const Element& candidate = pool[static_cast<size_t>(i)];
        if (candidate.type == element.type && candidate.transform.Get() == target) return &candidate;
    }
    return nullptr;
}

void History::SetSortingOrder(Transform* target, int sortingOrder) {
    if (!target || !target->IsAlive()) return;
    // The line renderer is tried only when there is no sprite renderer; with neither, the order is
    // dropped.
    if (auto* sprite = target->gameObject()->GetComponent<Engine::SpriteRenderer>())
        sprite->sortingOrder = sortingOrder;
    else if (auto* line = target->gameObject()->GetComponent<Engine::LineRenderer>())
        line->sortingOrder = sortingOrder;
}

void History::CheckUnDoRedoButtonsStatus() {
    using Engine::GameObject;
    using Engine::UI::Button;
    if (!undoBtn)
        if (GameObject* found = GameObject::Find("UndoButton")) undoBtn = found->GetComponent<Button>();
    if (!redoBtn)
        if (GameObject* found = GameObject::Find("RedoButton")) redoBtn = found->GetComponent<Button>();
    // Both buttons are needed: if one is missing, the other keeps its present state.
    if (!undoBtn || !redoBtn) {
        Engine::Debug::LogError("Undefined Undo/Redo references");
        return;
    }
    const int size = GetPoolSize();
    if (size == 0) {
        DisableButton(undoBtn.Get());
        DisableButton(redoBtn.Get());
    } else if (pointer == size - 1) {
        EnableButton(undoBtn.Get());
        DisableButton(redoBtn.Get());
    } else {
        // Some elements are undone here, so redo is possible; undo is not once the pointer has
        // reached -1.
        if (pointer == -1)
            DisableButton(undoBtn.Get());
        else
            EnableButton(undoBtn.Get());
        EnableButton(redoBtn.Get());
    }
}

void History::EnableButton(Engine::UI::Button* btn) {
    if (btn) btn->interactable = true;
}

void History::DisableButton(Engine::UI::Button* btn) {
    if (btn) btn->interactable = false;
}

} // namespace Korvane::Crellune::Logic
