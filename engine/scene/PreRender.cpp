/*
 * Keeps one process-wide list of listeners and calls them in registration order; the list holds
 * plain pointers and owns none of them.
 */
#include "engine/scene/PreRender.h"

#include <algorithm>
#include <vector>

namespace Korvane::Engine {

namespace {
std::vector<PreRenderListener*>& Listeners() {
    static std::vector<PreRenderListener*> listeners;
    return listeners;
}
} // namespace

void PreRender::Add(PreRenderListener* listener) {
    auto& l = Listeners();
    if (listener && std::find(l.begin(), l.end(), listener) == l.end()) l.push_back(listener);
}

void PreRender::Remove(PreRenderListener* listener) {
    auto& l = Listeners();
    l.erase(std::remove(l.begin(), l.end(), listener), l.end());
}

void PreRender::Run() {
    if (Listeners().empty()) return;
    // Iterating over a copy lets listeners add or remove others while running; one added now waits
    // for the next Run.
    const std::vector<PreRenderListener*> pass = Listeners();
    for (PreRenderListener* listener : pass) {
        const auto& now = Listeners();
        if (std::find(now.begin(), now.end(), listener) != now.end()) listener->OnPreRender();
    }
}

} // namespace Korvane::Engine
