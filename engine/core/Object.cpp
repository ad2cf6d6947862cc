/*
 * Hands out generation-checked slots through which handles find objects. An object takes a slot
 * when constructed and gives it up once, on ReleaseSlot or at the latest in its destructor; the
 * slot is then reused under a new generation, so old ids stop resolving. While a hierarchy is
 * copied, the current RemapScope leads each copy to the slot reserved for it. All this state is
 * static and has no locking.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Korvane::Engine {
namespace detail {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool used = false;
};
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1); // slot 0 is the null handle
    return slots;
}
std::vector<uint32_t>& FreeList() {
    static std::vector<uint32_t> list;
    return list;
}
size_t& Live() {
    static size_t live = 0;
    return live;
}
RemapScope*& CurrentScope() {
    static RemapScope* scope = nullptr;
    return scope;
}
} // namespace

// Until Bind is called the slot resolves to null, yet it already counts as live.
SlotId ObjectRegistry::Reserve() {
    auto& slots = Slots();
    uint32_t index;
    if (!FreeList().empty()) {
        index = FreeList().back();
        FreeList().pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].used = true;
    slots[index].object = nullptr;
    ++Live();
    return {index, slots[index].generation};
}

void ObjectRegistry::Bind(SlotId id, Object* object) {
    auto& slots = Slots();
    if (id.index < slots.size() && slots[id.index].generation == id.generation) slots[id.index].object = object;
}

SlotId ObjectRegistry::Register(Object* object) {
    SlotId id = Reserve();
    Bind(id, object);
    return id;
}

void ObjectRegistry::Release(SlotId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return;
    Slot& s = slots[id.index];
    if (!s.used || s.generation != id.generation) return;
    s.object = nullptr;
    s.used = false;
    // Outdates every id handed out for this slot: after index 5, generation 1 is released, the
    // next owner gets 5, 2. Wrapping skips 0, the generation of a default SlotId.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    FreeList().push_back(id.index);
    --Live();
}

Object* ObjectRegistry::Resolve(SlotId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return Live(); }

// Scopes nest as a stack and must end in reverse order. Find searches its own map only, not the
// outer one.
RemapScope::RemapScope() : outer(CurrentScope()) { CurrentScope() = this; }
RemapScope::~RemapScope() { CurrentScope() = outer; }
RemapScope* RemapScope::Current() { return CurrentScope(); }
bool RemapScope::Find(SlotId from, SlotId& to) const {
    auto it = map.find(from.Key());
    if (it == map.end()) return false;
    // Written after the lookup, and `from` is a copy, so a caller may pass one id as both
    // arguments. On a miss `to` stays untouched.
    to = it->second;
    return true;
}

} // namespace detail

Object::Object() : slot(detail::ObjectRegistry::Register(this)) {}

Object::Object(const Object& other) : name(other.name) {
    // A copy made while a hierarchy is copied takes the slot reserved for it, so references
    // to it that are copied before it exists already point at it.
    detail::SlotId reserved;
    if (auto* scope = detail::RemapScope::Current(); scope && scope->Find(other.slot, reserved)) {
        slot = reserved;
        detail::ObjectRegistry::Bind(slot, this);
    } else {
        slot = detail::ObjectRegistry::Register(this);
    }
}

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    // The destructor calls this again after an earlier release; the flag makes that a no-op.
    if (!alive) return;
    alive = false;
    detail::ObjectRegistry::Release(slot);
}

} // namespace Korvane::Engine
