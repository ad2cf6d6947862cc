// Layers by name: a table of 32 layer numbers with names, and masks of layers for cameras.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Korvane::Engine {

class LayerMask {
public:
    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<const char*> names);
    // Names a layer (content defines its own, e.g. "Drawing").
    static void Define(int layer, const std::string& name);
    static constexpr uint32_t Everything = 0xffffffffu;
};

} // namespace Korvane::Engine
