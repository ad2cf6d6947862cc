/*
 * Maps layer numbers 0 to 31 to names in one shared table, which is built on first use with five
 * names set. Define changes the table for later lookups.
 */
#include "engine/scene/Layers.h"

#include <array>

namespace Korvane::Engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

// Unknown names add no bit. With the initial table, Default and UI give 1 | 32 = 33.
uint32_t LayerMask::GetMask(std::initializer_list<const char*> names) {
    uint32_t mask = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = name;
}

} // namespace Korvane::Engine
