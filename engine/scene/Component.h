// Component: a piece of data or behaviour attached to one GameObject, which owns it.
// Behaviour: a component with an enabled flag and the per-frame life cycle:
//   Awake (first time its object is active) -> OnEnable -> Start (once, before its first Update;
//   an object created during a frame starts in the next one) -> Update each frame -> LateUpdate
//   after every Update -> OnDisable / OnDestroy.
//
// Every concrete component class says KORVANE_COMPONENT(ClassName) in its body: it gives the copy
// used by Instantiate, which copies every field (Ref fields are remapped into the copy).
// Components keep Ref<T> to other scene objects, never raw pointers across frames.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Korvane::Engine {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& GetName() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual bool IsBehaviour() const { return false; }
    // Which of Start / Update / LateUpdate the class overrides (detail::FrameHook bits); given by
    // KORVANE_COMPONENT, so the world updates only behaviours that have something to run.
    virtual uint8_t FrameHooks() const { return 0; }

    // Life cycle, called by the engine on every component (engine components use these to
    // register with their systems); behaviours also get Start/Update/LateUpdate.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Where or how the object shows changed: its pose (or an ancestor's), parent or layer.
    // Renderers mark themselves changed; called only while placementWatchers > 0.
    virtual void OnPlacementChanged() {}

  private:
    friend class World;
    friend class GameObject;
    GameObject* owner = nullptr;
    bool awoken = false;
    bool enabledState = false; // OnEnable delivered and not yet undone
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabledFlag(other.enabledFlag) {}

    bool IsBehaviour() const override { return true; }
    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}

    // Messages by name (delayed calls and SendMessage). Override and answer true when handled.
    virtual bool OnMessage(const std::string& name, const std::any& arg) {
        (void)name;
        (void)arg;
        return false;
    }

    // Calls OnMessage(name) after the delay (game time).
    void Invoke(const std::string& name, float seconds);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Runs the routine now up to its first wait; returns an id for StopCoroutine.
    int StartCoroutine(Routine routine);
    void StopCoroutine(int id);
    void StopAllCoroutines();

  private:
    friend class World;
    bool enabledFlag = true;
    bool started = false;
    uint64_t updateOrder = 0; // registration order in the world, 0 = not registered
    uint8_t listed = 0;       // the world's frame lists holding it (FrameHook bits)
};

namespace detail {
// Systems that want OnPlacementChanged calls (the render systems); none = no calls at all.
inline int placementWatchers = 0;

enum FrameHook : uint8_t { HookStart = 1, HookUpdate = 2, HookLateUpdate = 4 };
// A class inherits Behaviour's own member unless it (or a base between) declares its own.
template <class T> constexpr uint8_t FrameHooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        using Plain = void (Behaviour::*)();
        return uint8_t((std::is_same_v<decltype(&T::Start), Plain> ? 0 : HookStart) |
                       (std::is_same_v<decltype(&T::Update), Plain> ? 0 : HookUpdate) |
                       (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : HookLateUpdate));
    }
}
} // namespace detail

#define KORVANE_COMPONENT(Type)                                                                              \
  public:                                                                                                    \
    std::unique_ptr<::Korvane::Engine::Component> Clone() const override {                                   \
        return std::make_unique<Type>(*this);                                                                \
    }                                                                                                        \
    uint8_t FrameHooks() const override {                                                                    \
        return ::Korvane::Engine::detail::FrameHooksOf<Type>();                                              \
    }                                                                                                        \
                                                                                                             \
  private:

} // namespace Korvane::Engine
