// SwapRegistry: the live members of one kind (renderers, colliders, draw sources), each knowing
// its own slot, so joining and leaving are O(1). Leaving moves the last member into the gap, so
// the order is not creation order; users that need an order sort by their own rule.
#pragma once

#include <vector>

namespace Korvane::Engine {

template <class T> class SwapRegistry {
public:
    // `index` is the member's own slot field, -1 while it is not registered.
    void Add(T* item, int& index) {
        if (index >= 0) return;
        index = static_cast<int>(items.size());
        items.push_back(item);
    }
    // `slotOf` gives the slot field of another member (the one moved into the gap).
    template <class SlotOf> void Remove(int& index, SlotOf slotOf) {
        if (index < 0) return;
        size_t i = static_cast<size_t>(index);
        items[i] = items.back();
        slotOf(items[i]) = index;
        items.pop_back();
        index = -1;
    }
    const std::vector<T*>& Items() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace Korvane::Engine
