// CanvasGroup: one switch for a whole UI subtree: its opacity (multiplied into every graphic
// below), whether its buttons react (interactable) and whether it catches pointer raycasts at all
// (blocksRaycasts). Groups nest by multiplying / and-ing, unless a group ignores its parents.
// The animator tweens `alpha` through IAlphaTarget (a dialog fading in and out); a graphic on the
// same object then leaves the tween to the group.
#pragma once

#include "engine/animation/AlphaTarget.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class CanvasGroup final : public Behaviour, public IAlphaTarget {
    KORVANE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }

    // The combined effect of the enabled groups on `object` and its ancestors.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Combined(const GameObject* object);
};

} // namespace Korvane::Engine::UI
