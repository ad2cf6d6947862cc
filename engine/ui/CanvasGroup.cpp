#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Engine::UI {

CanvasGroup::State CanvasGroup::Combined(const GameObject* object) {
    State s;
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

} // namespace Korvane::Engine::UI
