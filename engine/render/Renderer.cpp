#include "engine/render/Renderer.h"

#include "engine/core/SwapRegistry.h"
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderInternal.h"

namespace Korvane::Engine {

namespace {
uint64_t drawSerial = 0;

struct LayerEntry {
    std::string name;
    int id;
};
std::vector<LayerEntry>& Layers() {
    static std::vector<LayerEntry> layers{{"Default", 0}};
    return layers;
}
int& NextLayerId() {
    static int next = 1;
    return next;
}

SwapRegistry<Renderer>& Registry() {
    static SwapRegistry<Renderer> registry;
    return registry;
}
} // namespace

uint64_t detail::NextDrawSerial() { return ++drawSerial; }

int SortingLayer::Add(const std::string& name) {
    if (int id = NameToID(name); id >= 0) return id;
    int id = NextLayerId()++;
    Layers().push_back({name, id});
    return id;
}

int SortingLayer::NameToID(const std::string& name) {
    for (auto& l : Layers())
        if (l.name == name) return l.id;
    return -1;
}

std::string SortingLayer::IDToName(int id) {
    for (auto& l : Layers())
        if (l.id == id) return l.name;
    return "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
    auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == id) return static_cast<int>(i);
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].id == 0) return static_cast<int>(i);
    return 0;
}

void SortingLayer::ResetForTests() {
    Layers() = {{"Default", 0}};
    NextLayerId() = 1;
}

Renderer::Renderer() : serial(detail::NextDrawSerial()) {}

Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingLayerID(other.sortingLayerID), sortingOrder(other.sortingOrder),
      serial(detail::NextDrawSerial()) {}

Renderer::~Renderer() { Unregister(); }

void Renderer::SetSortingLayerName(const std::string& layerName) {
    int id = SortingLayer::NameToID(layerName);
    if (id < 0) {
        Debug::LogWarning("Unknown sorting layer: " + layerName);
        return;
    }
    sortingLayerID = id;
}

bool Renderer::DrawsBefore(const Renderer& a, const Renderer& b) {
    int la = SortingLayer::GetLayerValueFromID(a.sortingLayerID), lb = SortingLayer::GetLayerValueFromID(b.sortingLayerID);
    if (la != lb) return la < lb;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.serial < b.serial;
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Registry().Items(); }

void Renderer::OnEnable() {
    Registry().Add(this, registryIndex);
}

void Renderer::OnDisable() { Unregister(); }

void Renderer::Unregister() {
    Registry().Remove(registryIndex, [](Renderer* other) -> int& { return other->registryIndex; });
}

} // namespace Korvane::Engine
