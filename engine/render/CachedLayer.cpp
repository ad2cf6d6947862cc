/*
 * Keeps a shared list of the enabled layers, each holding its own index in it so that leaving
 * needs no search, and lets Of walk up from an object to the nearest one that has a layer.
 */
#include "engine/render/CachedLayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine {

std::vector<CachedLayer*>& CachedLayer::Enabled() {
    static std::vector<CachedLayer*> layers;
    return layers;
}

void CachedLayer::OnEnable() {
    if (registryIndex >= 0) return;
    registryIndex = int(Enabled().size());
    Enabled().push_back(this);
}

void CachedLayer::OnDisable() {
    if (registryIndex < 0) return;
    auto& layers = Enabled();
    // The last layer moves into the gap and takes over its index. When this layer is itself the
    // last, both lines change nothing, so -1 must be set after them.
    layers[size_t(registryIndex)] = layers.back();
    layers[size_t(registryIndex)]->registryIndex = registryIndex;
    layers.pop_back();
    registryIndex = -1;
}

CachedLayer* CachedLayer::Of(const GameObject* object) {
    const auto& layers = Enabled();
    if (layers.empty() || !object) return nullptr;
    // Few layers live at once: comparing each ancestor with them beats looking up components.
    for (const Transform* t = object->transform(); t; t = t->parent())
        for (CachedLayer* layer : layers)
            if (layer->gameObject() == t->gameObject()) return layer;
    return nullptr;
}

} // namespace Korvane::Engine
