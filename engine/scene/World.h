// World: owns every GameObject (live ones, survivors of scene changes and templates), runs the
// life cycle, destruction, copying and finding. One World per Engine; the free functions below
// act on the current engine's world.
//
// Destruction: Destroy(obj) takes effect at the end of the frame, Destroy(obj, seconds) later,
// DestroyImmediate(obj) now. Destroying an object destroys its children. Once destroyed, every
// Ref to it reads empty; the memory itself is freed at the end of the frame, so code that is
// still running inside a destroyed object is safe until it returns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    GameObject* CreateObject(const std::string& name, Transform* parent, bool asTemplate);
    GameObject* Instantiate(const GameObject* original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, bool worldPositionStays);
    void Destroy(Object* object, float delaySeconds);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindWithTag(const std::string& tag) const;
    // Live (non-template) objects in creation order.
    template <class F> void ForEachLive(F&& f) const {
        for (size_t i = 0; i < objects.size(); ++i) // callbacks may create objects
            if (GameObject* o = objects[i].get(); o && o->IsAlive() && o->sceneId >= 0) f(o);
    }
    // Every object, templates included (for checks from outside).
    template <class F> void ForEachObject(F&& f) const {
        for (size_t i = 0; i < objects.size(); ++i)
            if (GameObject* o = objects[i].get(); o && o->IsAlive()) f(o);
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects) {
            if (!o || !o->IsAlive() || o->sceneId < 0) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            for (auto& c : o->components) {
                auto* t = dynamic_cast<T*>(c.get());
                if (!t || !c->IsAlive()) continue;
                if (!includeInactive) {
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
                }
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects) {
            if (!o || !o->IsAlive() || o->sceneId < 0) continue;
            if (!includeInactive && !o->activeInHierarchy()) continue;
            for (auto& c : o->components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        }
        return out;
    }

    // Life cycle (engine only).
    void RefreshActivation(GameObject* root);
    void OnComponentAdded(Component* component);
    void SetBehaviourEnabled(Behaviour* behaviour, bool value);
    void RunStartAndUpdate();
    void RunLateUpdate();
    void ProcessDelayedDestroys(float now);
    void FlushEndOfFrame();
    // Scene support: while a scene is built, awakening waits until the builder is done.
    void BeginBuild();
    void EndBuild();
    void DestroySceneObjects(int sceneId);
    int currentSceneId = 1;

    size_t ObjectCount() const;
    // Behaviours the next frame's Start, Update and LateUpdate passes would visit.
    size_t ListedCount() const { return startList.size() + updateList.size() + lateList.size(); }

  private:
    void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const;
    void ActivateOne(GameObject* object);
    void KillObject(GameObject* object);
    void Register(Behaviour* behaviour);
    // Puts the behaviour into (or takes it out of) the frame lists its state asks for.
    void Track(Behaviour* behaviour);
    void TrackIfBehaviour(Component* component) {
        if (component->IsBehaviour()) Track(static_cast<Behaviour*>(component));
    }

    // The frame lists: only behaviours that have something to run in that pass, sorted by
    // registration order, which is the order the passes call them in.
    struct Listed {
        uint64_t order;
        Ref<Behaviour> behaviour;
    };
    template <class F> void RunPass(std::vector<Listed>& list, uint64_t limit, F&& call);

    std::vector<std::unique_ptr<GameObject>> objects;
    uint64_t lastUpdateOrder = 0;
    std::vector<Listed> startList, updateList, lateList;
    std::vector<std::unique_ptr<Object>> graveyard; // destroyed, freed at the end of the frame
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<Ref<Object>> pendingDestroy;
    struct Delayed {
        Ref<Object> target;
        float at;
    };
    std::vector<Delayed> delayedDestroy;
    int buildDepth = 0;
    std::vector<Ref<GameObject>> builtObjects;
    bool needsCompaction = false;
};

// --- The current world, Unity-style free functions ---
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);
// Deep copy of a template or live object with its children and components; references inside the
// copied hierarchy point into the copy. The copy is named like the original with "(Clone)".
GameObject* Instantiate(const GameObject* original);
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* component, const Vector3& position, const Quaternion& rotation,
               Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
template <class T> T* Instantiate(const T* component, Transform* parent = nullptr) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject(), parent, false);
    return copy ? copy->template GetComponent<T>() : nullptr;
}
// First active, enabled component of the type in the running scenes.
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

} // namespace Korvane::Engine
