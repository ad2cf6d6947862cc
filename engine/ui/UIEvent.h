// UIEvent: the listeners of one UI event (a button's click, an event trigger entry, a scroll view
// moving). Listeners are called in the order added, authored ones first.
//
// Two kinds of listener:
//  - AddListener: added by code at run time (a click handler for a freshly built album item).
//    Not carried into copies made by Instantiate: the code that makes a copy binds the copy.
//  - AddPersistentListener: part of the authored object (scene or template building code). Copied
//    with the object; Ref<T> values the function captured are remapped into the copy like any
//    other Ref field, so a binding to a behaviour inside the copied hierarchy calls the copy's.
//    Capture Refs and plain values only (never `this` or raw pointers to scene objects).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Korvane::Engine::UI {

template <class... Args> class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    // A copy (Instantiate) keeps the authored listeners only; a move (a container growing) keeps all.
    UIEvent(const UIEvent& other) : persistent(other.persistent), nextId(other.nextId) {}
    UIEvent(UIEvent&&) noexcept = default;
    UIEvent& operator=(UIEvent&&) noexcept = default;
    UIEvent& operator=(const UIEvent& other) {
        persistent = other.persistent;
        nextId = other.nextId;
        runtime.clear();
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        runtime.push_back({++nextId, std::move(listener)});
        return nextId;
    }
    int AddPersistentListener(Listener listener) {
        if (!listener) return 0;
        persistent.push_back({++nextId, std::move(listener)});
        return nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime, [id](const Entry& e) { return e.id == id; });
        std::erase_if(persistent, [id](const Entry& e) { return e.id == id; });
    }
    // Removes the run-time listeners; authored ones stay (they belong to the object).
    void RemoveAllListeners() { runtime.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    int ListenerCount() const { return static_cast<int>(persistent.size() + runtime.size()); }

    void Invoke(Args... args) const {
        // A listener may add or remove listeners, or destroy the owner: call a snapshot.
        std::vector<Entry> calls = persistent;
        calls.insert(calls.end(), runtime.begin(), runtime.end());
        for (const Entry& e : calls) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> persistent;
    std::vector<Entry> runtime;
    int nextId = 0;
};

} // namespace Korvane::Engine::UI
