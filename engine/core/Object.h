// Object: the base of everything that lives in a scene (game objects and their components).
//
// Every object owns a slot in one registry; a slot carries a generation that grows when the
// object is destroyed. Ref<T> holds slot + generation, so a reference to a destroyed object reads
// as empty everywhere, at once. Keep Ref<T> across frames, never raw pointers.
//
// Copying an object (templates, Instantiate) runs inside a RemapScope: references that point into
// the copied hierarchy are rewritten to point into the copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace Korvane::Engine {

class Object;

namespace detail {
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const SlotId&) const = default;
    uint64_t Key() const { return (uint64_t(index) << 32) | generation; }
};

class ObjectRegistry {
public:
    static SlotId Register(Object* object);
    static SlotId Reserve();
    static void Bind(SlotId id, Object* object);
    static void Release(SlotId id);
    static Object* Resolve(SlotId id);
    static size_t LiveCount();
};

// Active while a hierarchy is being copied: source slot -> copy slot.
class RemapScope {
public:
    RemapScope();
    ~RemapScope();
    void Map(SlotId from, SlotId to) { map[from.Key()] = to; }
    static RemapScope* Current();
    bool Find(SlotId from, SlotId& to) const;

private:
    std::unordered_map<uint64_t, SlotId> map;
    RemapScope* outer;
};
} // namespace detail

class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return static_cast<int>(slot.index); }
    // False once destroyed (even while the memory is still around until the end of the frame).
    bool IsAlive() const { return alive; }

    std::string name;

    detail::SlotId SlotOf() const { return slot; }

protected:
    // Called by the engine when the object is destroyed: handles read empty from now on.
    void ReleaseSlot();
    friend class World;

private:
    detail::SlotId slot;
    bool alive = true;
};

// Generation-checked handle. Converts to bool; -> and * assume it is alive (check first).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {
        if (object && object->IsAlive()) id = static_cast<const Object*>(object)->SlotOf();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref(const Ref& other) : id(other.id) { RemapIfCopying(); }
    Ref& operator=(const Ref& other) {
        id = other.id;
        RemapIfCopying();
        return *this;
    }

    T* Get() const {
        Object* o = detail::ObjectRegistry::Resolve(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { id = {}; }
    detail::SlotId Id() const { return id; }

private:
    void RemapIfCopying() {
        if (auto* scope = detail::RemapScope::Current()) scope->Find(id, id);
    }
    detail::SlotId id;
};

} // namespace Korvane::Engine

template <class T> struct std::hash<Korvane::Engine::Ref<T>> {
    size_t operator()(const Korvane::Engine::Ref<T>& r) const { return std::hash<uint64_t>()(r.Id().Key()); }
};
