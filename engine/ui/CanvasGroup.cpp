/*
 * Works out the group state of one object by climbing from it to the top of the hierarchy, folding
 * in the enabled groups on the way; a null object gives the neutral defaults.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

CanvasGroup::State CanvasGroup::Combined(const GameObject* object) {
    State s;
    RectTransform* rt = object ? object->GetComponent<RectTransform>() : nullptr;
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        std::vector<CanvasGroup*> groups;
        // While rt belongs to the current step, its cached parts list the groups; a plain
        // Transform in the chain needs a component lookup instead.
        if (rt && rt->transform() == t) {
            for (auto& ref : rt->parts().groups)
                if (CanvasGroup* g = ref.Get()) groups.push_back(g);
            rt = rt->parentRect(); // cached: no lookup while the chain is all UI
        } else {
            groups = t->gameObject()->GetComponents<CanvasGroup>();
            rt = t->parent() ? t->parent()->gameObject()->GetComponent<RectTransform>() : nullptr;
        }
        for (auto* g : groups) {
            if (!g->enabled()) continue;
            // Alphas multiply, so 0.5 inside 0.5 gives 0.25.
            s.alpha *= Mathf::Clamp01(g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Checked after the inner loop, so other groups on the same object still count.
        if (stop) break;
    }
    return s;
}

} // namespace Korvane::Engine::UI
