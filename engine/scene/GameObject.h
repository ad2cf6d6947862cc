// GameObject: a named node of a scene with a tag, a layer, an active flag and components.
// The World owns every GameObject; a GameObject owns its components (Transform first).
// A template is a GameObject outside every scene: never updated, never found, only copied.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine {

class GameObject final : public Object {
public:
    explicit GameObject(std::string objectName = "GameObject");
    GameObject(const GameObject& other); // components are copied by the World
    ~GameObject() override;

    std::string tag = "Untagged";
    KORVANE_TRACKED(GameObject, int, layer, LayerChanged) = 0;

    Transform* transform() const { return transformComponent; }
    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsTemplate() const { return sceneId < 0; }
    int SceneId() const { return sceneId; }

    template <class T> T* AddComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transformComponent->Children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = transformComponent; t; t = t->parent())
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Delivers the message to every behaviour of this object that handles it.
    void SendMessage(const std::string& message, const std::any& arg = {});

    // Finding: active objects of the running scenes (surviving ones included), never templates.
    static GameObject* Find(const std::string& objectName);
    static GameObject* FindWithTag(const std::string& t);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& t);

    // A new live object in the active scene (awakened at once unless a scene is being built).
    static GameObject* Create(const std::string& objectName, Transform* parent = nullptr);
    // A new template: lives outside every scene until the engine ends.
    static GameObject* CreateTemplate(const std::string& objectName, Transform* parent = nullptr);

private:
    friend class World;
    friend class Transform;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transformComponent->Children())
            child->gameObject()->CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    void LayerChanged();

    std::vector<std::unique_ptr<Component>> components;
    Transform* transformComponent = nullptr;
    bool active = true;
    int sceneId = 0; // <0 template, 0 survives scene changes, >0 the scene that made it
};

template <class T> T* Component::GetComponent() const { return owner ? owner->GetComponent<T>() : nullptr; }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner ? owner->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return owner ? owner->GetComponentInParent<T>() : nullptr;
}

} // namespace Korvane::Engine
