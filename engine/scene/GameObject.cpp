/*
 * Builds a scene object around its Transform, hands messages to its behaviours, and asks the
 * current World to create, find and activate objects. Components added later pass through Attach,
 * which sets the owner before telling the world. Without a current world, lookups and creation
 * return null or an empty list.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Korvane::Engine {

GameObject::GameObject(std::string objectName) {
    name = std::move(objectName);
    // The Transform is installed by hand rather than through Attach, so the world is not notified
    // from inside the constructor. It becomes the first component, and the raw pointer stays valid
    // because the unique_ptr owns it on the heap.
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    components.push_back(std::move(t));
}

// The copy starts with no components and a null transformComponent, which the World must fill in
// before the hierarchy functions mean anything.
GameObject::GameObject(const GameObject& other)
    : Object(other), tag(other.tag), layer(other.layer), active(other.active), sceneId(other.sceneId) {}

GameObject::~GameObject() = default;

void GameObject::LayerChanged() {
    if (detail::placementWatchers == 0) return;
    for (auto& c : components)
        c->OnPlacementChanged();
}

bool GameObject::activeInHierarchy() const {
    // The walk includes this object itself, so one inactive flag anywhere up to the root gives
    // false.
    for (const Transform* t = transformComponent; t; t = t->parent())
        if (!t->gameObject()->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    active = value;
    if (World* w = World::Current()) w->RefreshActivation(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner = this;
    Component* raw = component.get();
    components.push_back(std::move(component));
    if (World* w = World::Current()) w->OnComponentAdded(raw);
}

void GameObject::SendMessage(const std::string& message, const std::any& arg) {
    Ref<GameObject> guard(this);
    // Looping by index and reading the size each round lets a handler add components; those
    // appended during the loop get the message too.
    for (size_t i = 0; i < components.size() && guard; ++i) {
        Component* c = components[i].get();
        if (c->IsAlive() && c->IsBehaviour()) static_cast<Behaviour*>(c)->OnMessage(message, arg);
    }
}

GameObject* GameObject::Find(const std::string& objectName) {
    World* w = World::Current();
    return w ? w->Find(objectName) : nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& t) {
    World* w = World::Current();
    if (!w) return nullptr;
    auto all = w->FindWithTag(t);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
    World* w = World::Current();
    return w ? w->FindWithTag(t) : std::vector<GameObject*>{};
}

GameObject* GameObject::Create(const std::string& objectName, Transform* parent) {
    World* w = World::Current();
    return w ? w->CreateObject(objectName, parent, false) : nullptr;
}

GameObject* GameObject::CreateTemplate(const std::string& objectName, Transform* parent) {
    World* w = World::Current();
    return w ? w->CreateObject(objectName, parent, true) : nullptr;
}

} // namespace Korvane::Engine
