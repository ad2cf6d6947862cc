/*
 * Owns the game objects and drives their components from Awake to OnDestroy. Activation compares
 * each component's recorded state with the state it should have and makes the callbacks that close
 * the gap, while Track keeps the sorted Start, Update and LateUpdate lists in step with it.
 * Callbacks may create, disable or destroy almost anything, so state is changed before a callback
 * runs, and loops hold Refs, indexes or order numbers. Destroyed objects release their slots at
 * once but move to graveyards, which FlushEndOfFrame empties. Between BeginBuild and EndBuild new
 * objects are queued, so they awaken only when the outermost build ends.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Korvane::Engine {

namespace {
World*& CurrentWorld() {
    static World* world = nullptr;
    return world;
}
} // namespace

World::World() {
    CurrentWorld() = this;
}

World::~World() {
    // Tear down without life-cycle calls: the engine is going away.
    for (auto& o : objects)
        if (o) {
            // Slots are released before the memory goes, so Refs already read empty while the
            // destructors run.
            for (auto& c : o->components)
                c->ReleaseSlot();
            o->ReleaseSlot();
        }
    objects.clear();
    graveyard.clear();
    componentGraveyard.clear();
    // A World constructed later may have become current; it must stay so.
    if (CurrentWorld() == this) CurrentWorld() = nullptr;
}

World* World::Current() {
    return CurrentWorld();
}

// Entries of destroyed objects stay null until FlushEndOfFrame compacts the vector, hence the null
// test here and in the searches.
size_t World::ObjectCount() const {
    size_t n = 0;
    for (auto& o : objects)
        if (o && o->IsAlive()) ++n;
    return n;
}

GameObject* World::CreateObject(const std::string& name, Transform* parent, bool asTemplate) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* object = owned.get();
    object->sceneId = asTemplate ? -1 : currentSceneId;
    objects.push_back(std::move(owned));
    if (parent) {
        object->transform()->SetParent(parent, false);
        // The parent's id overrides asTemplate and the current scene, so a child of a template
        // becomes a template too.
        object->sceneId = parent->gameObject()->sceneId;
    }
    if (object->sceneId >= 0) {
        if (buildDepth > 0)
            builtObjects.push_back(object);
        else
            ActivateOne(object);
    }
    return object;
}

// Fills the list in pre-order, each parent before its children; Instantiate depends on that order.
void World::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) const {
    out.push_back(root);
    for (Transform* child : root->transform()->Children())
        CollectSubtree(child->gameObject(), out);
}

void World::OnComponentAdded(Component* component) {
    GameObject* object = component->gameObject();
    if (object->sceneId < 0) return;
    if (component->IsBehaviour()) Register(static_cast<Behaviour*>(component));
    // During a build the behaviour is only registered; awakening is left to EndBuild.
    if (buildDepth == 0) ActivateOne(object);
}

void World::Register(Behaviour* behaviour) {
    // Order 0 means unregistered. Numbers start at 1 and are given once, so a behaviour keeps its
    // place when it is disabled and enabled again.
    if (behaviour->updateOrder == 0) behaviour->updateOrder = ++lastUpdateOrder;
}

namespace {
// A template because World::Listed is private and cannot be named here.
struct ByOrder {
    template <class E> bool operator()(const E& e, uint64_t order) const { return e.order < order; }
};
} // namespace

// Compares the lists the behaviour belongs in with those recorded in `listed`, and edits only the
// ones that differ. An enabled behaviour that only has Update first enters startList; once started
// it leaves that and enters updateList. One without frame hooks enters none, so its started flag
// stays false.
void World::Track(Behaviour* b) {
    uint8_t want = 0;
    if (b->updateOrder != 0 && b->IsAlive() && b->enabledState) {
        uint8_t hooks = b->FrameHooks();
        if (!b->started && hooks != 0) want |= detail::HookStart;
        if (b->started) want |= hooks & (detail::HookUpdate | detail::HookLateUpdate);
    }
    if (want == b->listed) return;
    const std::pair<uint8_t, std::vector<Listed>*> lists[] = {{detail::HookStart, &startList},
                                                              {detail::HookUpdate, &updateList},
                                                              {detail::HookLateUpdate, &lateList}};
    for (auto [bit, list] : lists) {
        if ((want & bit) == (b->listed & bit)) continue;
        // The lists are sorted by order, so one binary search finds both the insertion point and
        // the entry to erase.
        auto at = std::lower_bound(list->begin(), list->end(), b->updateOrder, ByOrder{});
        if (want & bit)
            list->insert(at, {b->updateOrder, Ref<Behaviour>(b)});
        else if (at != list->end() && at->order == b->updateOrder)
            list->erase(at);
    }
    b->listed = want;
}

// Calls `call` for the listed behaviours registered before `limit`, in order. The list may
// change under the pass; each step finds the next order after the last one called.
template <class F> void World::RunPass(std::vector<Listed>& list, uint64_t limit, F&& call) {
    uint64_t last = 0;
    for (;;) {
        auto at = std::upper_bound(list.begin(), list.end(), last,
                                   [](uint64_t order, const Listed& e) { return order < e.order; });
        if (at == list.end() || at->order > limit) return;
        // Saved before the call, because the callback may change the list and invalidate `at`.
        // With orders 2, 5 and 9, if the call for 2 removes 5, the next search finds 9. An empty
        // Ref is passed over the same way.
        last = at->order;
        if (Behaviour* b = at->behaviour.Get()) call(b);
    }
}

// Delivers Awake/OnEnable/OnDisable to one object's components to match its current state.
void World::ActivateOne(GameObject* object) {
    if (!object->IsAlive() || object->sceneId < 0) return;
    bool active = object->activeInHierarchy();
    // A callback may destroy the object. Its memory stays until the flush, so the loop can still
    // read it, and the guard tells it to stop.
    Ref<GameObject> guard(object);
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < object->components.size(); ++i) {
        if (!guard) return;
        Component* c = object->components[i].get();
        if (!c->IsAlive()) continue;
        if (active && !c->awoken) {
            // Set before the call, so that a nested activation from inside Awake does not call it
            // again.
            c->awoken = true;
            c->Awake();
            if (!guard || !c->IsAlive()) continue;
        }
        // Worked out after Awake: a behaviour that disables itself there gets no OnEnable. One
        // that starts out disabled still gets Awake.
        bool wantEnabled = active && c->awoken;
        if (c->IsBehaviour()) wantEnabled = wantEnabled && static_cast<Behaviour*>(c)->enabled();
        if (wantEnabled && !c->enabledState) {
            // State and lists are updated first, so an OnEnable that disables its own behaviour
            // finds it enabled and gets the matching OnDisable.
            c->enabledState = true;
            TrackIfBehaviour(c);
            c->OnEnable();
        } else if (!wantEnabled && c->enabledState) {
            c->enabledState = false;
            TrackIfBehaviour(c);
            c->OnDisable();
        }
    }
}

void World::RefreshActivation(GameObject* root) {
    if (!root || root->sceneId < 0 || buildDepth > 0) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Held as Refs because activating one object may destroy others further down the list.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (auto& r : refs)
        if (GameObject* o = r.Get()) ActivateOne(o);
}

void World::SetBehaviourEnabled(Behaviour* behaviour, bool value) {
    if (behaviour->enabledFlag == value) return;
    behaviour->enabledFlag = value;
    GameObject* object = behaviour->gameObject();
    if (!object || object->sceneId < 0 || buildDepth > 0) return;
    // The flag is already stored. On an inactive or not yet awoken component no callback is due
    // now; ActivateOne reads the flag later.
    if (!object->activeInHierarchy() || !behaviour->awoken) return;
    if (value && !behaviour->enabledState) {
        behaviour->enabledState = true;
        Track(behaviour);
        behaviour->OnEnable();
    } else if (!value && behaviour->enabledState) {
        behaviour->enabledState = false;
        Track(behaviour);
        behaviour->OnDisable();
    }
}

void World::RunStartAndUpdate() {
    // Only behaviours that exist when the frame's update begins take part in it.
    const uint64_t limit = lastUpdateOrder;
    // Runs before the update pass, so a behaviour started here also gets its Update in the same
    // frame. Those created during either pass have an order above the limit and wait for the next
    // frame.
    RunPass(startList, limit, [this](Behaviour* b) {
        if (!b->enabledState || b->started) return;
        // Track reads this flag to move the behaviour from startList to its update lists, so it
        // must be set first.
        b->started = true;
        Track(b);
        b->Start();
    });
    RunPass(updateList, limit, [](Behaviour* b) {
        if (b->enabledState && b->started) b->Update();
    });
}

void World::RunLateUpdate() {
    // Behaviours created during Update are within this limit but not yet started, so they are not
    // in lateList.
    RunPass(lateList, lastUpdateOrder, [](Behaviour* b) {
        if (b->enabledState && b->started) b->LateUpdate();
    });
}

void World::KillObject(GameObject* object) {
    // Children first, as their parent still exists for their OnDestroy.
    std::vector<Transform*> children = object->transform()->Children();
    for (Transform* child : children)
        if (child->gameObject()->IsAlive()) KillObject(child->gameObject());
    Ref<GameObject> guard(object);
    for (auto& c : object->components) {
        if (!c->IsAlive()) continue;
        if (c->enabledState) {
            c->enabledState = false;
            TrackIfBehaviour(c.get());
            c->OnDisable();
        }
        // Components that never awoke, such as those of an object that was never active, get no
        // OnDestroy.
        if (c->awoken) c->OnDestroy();
    }
    if (!guard) return; // destroyed again from inside a callback
    if (Transform* p = object->transform()->parentTransform) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object->transform()), siblings.end());
        object->transform()->parentTransform = nullptr;
    }
    // Released only after all the callbacks, so during OnDestroy Refs to the object and its other
    // components still resolve.
    for (auto& c : object->components)
        c->ReleaseSlot();
    object->ReleaseSlot();
    // Keep the memory until the end of the frame.
    for (auto& slot : objects)
        if (slot.get() == object) {
            // Moving leaves a null entry instead of shrinking the vector, so an index loop such as
            // ForEachLive keeps its place when its callback destroys objects.
            graveyard.push_back(std::move(slot));
            break;
        }
    needsCompaction = true;
}

void World::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        KillObject(object);
        return;
    }
    auto* component = dynamic_cast<Component*>(target);
    if (!component) return;
    GameObject* owner = component->gameObject();
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Log(LogLevel::Warning, "A Transform cannot be destroyed; destroy its GameObject instead");
        (void)t;
        return;
    }
    if (component->enabledState) {
        component->enabledState = false;
        TrackIfBehaviour(component);
        component->OnDisable();
    }
    // OnDisable may itself have destroyed the component, and then OnDestroy has already run.
    if (component->awoken && component->IsAlive()) component->OnDestroy();
    component->ReleaseSlot();
    if (owner) {
        auto& list = owner->components;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == component) {
                // Kept until the flush, since the call may come from one of the component's own
                // methods. The list is searched only now because the callbacks may have changed
                // it.
                componentGraveyard.push_back(std::move(*it));
                list.erase(it);
                break;
            }
    }
}

void World::Destroy(Object* target, float delaySeconds) {
    if (!target || !target->IsAlive()) return;
    // A delay of zero or less means the end of this frame. A delay of 2.5 requested at time 10 is
    // due at 12.5. Repeated requests do no harm: the later Ref reads empty when its turn comes.
    if (delaySeconds > 0)
        delayedDestroy.push_back({target, Time::time() + delaySeconds});
    else
        pendingDestroy.push_back(target);
}

void World::ProcessDelayedDestroys(float now) {
    for (size_t i = 0; i < delayedDestroy.size();) {
        if (delayedDestroy[i].at <= now) {
            // Copied out and erased before destroying, because callbacks may add entries and
            // reallocate the vector. The index stays put, as the next entry has moved into it.
            Ref<Object> target = delayedDestroy[i].target;
            delayedDestroy.erase(delayedDestroy.begin() + static_cast<long>(i));
            if (Object* o = target.Get()) DestroyImmediate(o);
        } else {
            ++i;
        }
    }
}

void World::FlushEndOfFrame() {
    // Destroys requested by OnDestroy run in the same flush.
    while (!pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapped out so that requests made by callbacks go into a fresh list, which the outer
        // loop then takes up.
        batch.swap(pendingDestroy);
        for (auto& r : batch)
            if (Object* o = r.Get()) DestroyImmediate(o);
    }
    // From here on, raw pointers to destroyed objects dangle, so this must not run while a
    // component's method is still on the stack.
    graveyard.clear();
    componentGraveyard.clear();
    if (needsCompaction) {
        // Keeps the remaining objects in creation order, which Find and ForEachLive follow.
        objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
        needsCompaction = false;
    }
}

// Moves the whole hierarchy, from its root down, to scene id 0, so that DestroySceneObjects with
// another id passes over it.
void World::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive() || object->sceneId < 0) return;
    Transform* root = object->transform()->root();
    std::vector<GameObject*> subtree;
    CollectSubtree(root->gameObject(), subtree);
    for (GameObject* o : subtree)
        o->sceneId = 0;
}

void World::DestroySceneObjects(int sceneId) {
    // Collected first because callbacks during destruction may add to `objects`. Roots are enough,
    // as KillObject takes the children with them.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects)
        if (o && o->IsAlive() && o->sceneId == sceneId && !o->transform()->parent()) roots.push_back(o.get());
    for (auto& r : roots)
        if (GameObject* o = r.Get()) DestroyImmediate(o);
    // Drops requests whose target has just died; those for surviving objects wait for the flush.
    pendingDestroy.erase(
        std::remove_if(pendingDestroy.begin(), pendingDestroy.end(), [](const Ref<Object>& r) { return !r; }),
        pendingDestroy.end());
}

void World::BeginBuild() {
    ++buildDepth;
}

void World::EndBuild() {
    // Builds nest, and only the outermost end goes on. A call without a matching BeginBuild
    // returns before the decrement, so the depth cannot go below zero.
    if (buildDepth == 0 || --buildDepth > 0) return;
    std::vector<Ref<GameObject>> built;
    // The depth is now 0, so objects created by these Awake calls are activated at once and do not
    // join the queue. Each Awake can already find everything that was built.
    built.swap(builtObjects);
    for (auto& r : built)
        if (GameObject* o = r.Get()) ActivateOne(o);
}

GameObject* World::Find(const std::string& name) const {
    for (auto& o : objects)
        if (o && o->IsAlive() && o->sceneId >= 0 && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (o && o->IsAlive() && o->sceneId >= 0 && o->tag == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent, const Vector3* position,
                               const Quaternion* rotation, bool worldPositionStays) {
    if (!original || !original->IsAlive()) {
        Log(LogLevel::Error, "Instantiate: the object to copy is missing");
        return nullptr;
    }
    std::vector<GameObject*> sources;
    CollectSubtree(const_cast<GameObject*>(original), sources);

    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    {
        // Two passes are needed because an early object may refer to a later one, whose new slot
        // must be known by then.
        detail::RemapScope remap;
        // Reserve the copies' slots first so every reference can be rewritten while copying.
        for (GameObject* s : sources) {
            remap.Map(s->SlotOf(), detail::ObjectRegistry::Reserve());
            for (auto& c : s->components)
                remap.Map(c->SlotOf(), detail::ObjectRegistry::Reserve());
        }
        for (GameObject* s : sources) {
            auto owned = std::make_unique<GameObject>(*s);
            GameObject* copy = owned.get();
            for (auto& c : s->components) {
                std::unique_ptr<Component> cc = c->Clone();
                // Copies do not pass through OnComponentAdded, so the owner is set here and
                // registration follows below.
                cc->owner = copy;
                if (auto* t = dynamic_cast<Transform*>(cc.get())) copy->transformComponent = t;
                copy->components.push_back(std::move(cc));
            }
            copies.push_back(copy);
            objects.push_back(std::move(owned));
        }
    }
    // Rebuild the hierarchy: sources are in pre-order, so a parent is always copied first.
    for (size_t i = 1; i < sources.size(); ++i) {
        // Copying a Transform leaves its links empty. Entry i of copies matches entry i of
        // sources: if sources[2] sits under sources[1], copies[2] goes under copies[1]. Linking
        // directly keeps local poses and child order and activates nothing yet.
        Transform* sp = sources[i]->transform()->parent();
        for (size_t j = 0; j < i; ++j)
            if (sources[j]->transform() == sp) {
                copies[i]->transform()->parentTransform = copies[j]->transform();
                copies[j]->transform()->children.push_back(copies[i]->transform());
                break;
            }
    }
    GameObject* root = copies[0];
    root->name = original->name + "(Clone)";
    if (parent) {
        root->transform()->SetParent(parent, worldPositionStays);
    } else if (!original->transform()->parent() || original->IsTemplate()) {
        // A root copy keeps the local pose of the original as its world pose.
    } else {
        // The original's parent does not come along, so its world position and rotation become the
        // copy's local ones. The scale stays local.
        root->transform()->localPosition = original->transform()->position();
        root->transform()->localRotation = original->transform()->rotation();
    }
    // Applied after parenting, since both setters convert through the parent.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);
    int scene = parent ? parent->gameObject()->sceneId : currentSceneId;
    if (scene < 0 && !parent) scene = currentSceneId;
    for (GameObject* c : copies) {
        c->sceneId = scene;
        for (auto& comp : c->components) {
            // The copy starts as never awoken, whatever state the source was in.
            comp->awoken = false;
            comp->enabledState = false;
            if (scene >= 0 && comp->IsBehaviour()) Register(static_cast<Behaviour*>(comp.get()));
        }
    }
    // A copy placed under a template is a template itself and stays asleep.
    if (scene >= 0) {
        if (buildDepth > 0)
            builtObjects.insert(builtObjects.end(), copies.begin(), copies.end());
        else
            RefreshActivation(root);
    }
    return root;
}

// Without a current World these free functions do nothing, or return null.
void Destroy(Object* object, float delaySeconds) {
    if (World* w = World::Current()) w->Destroy(object, delaySeconds);
}
void DestroyImmediate(Object* object) {
    if (World* w = World::Current()) w->DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(object);
}
GameObject* Instantiate(const GameObject* original) {
    World* w = World::Current();
    return w ? w->Instantiate(original, nullptr, nullptr, nullptr, false) : nullptr;
}
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    World* w = World::Current();
    return w ? w->Instantiate(original, parent, nullptr, nullptr, worldPositionStays) : nullptr;
}
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    World* w = World::Current();
    // Position and rotation are overwritten after parenting, so the `true` only affects scale: a
    // copy of scale 1 under a parent of scale 2 gets local scale 0.5.
    return w ? w->Instantiate(original, parent, &position, &rotation, true) : nullptr;
}

} // namespace Korvane::Engine
