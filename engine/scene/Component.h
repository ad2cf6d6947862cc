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
#include <memory>
#include <string>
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

    // Life cycle, called by the engine on every component (engine components use these to
    // register with their systems); behaviours also get Start/Update/LateUpdate.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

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
};

#define KORVANE_COMPONENT(Type)                                                                            \
public:                                                                                                    \
    std::unique_ptr<::Korvane::Engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
                                                                                                           \
private:

} // namespace Korvane::Engine
