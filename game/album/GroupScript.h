// GroupScript: one album page, "Group-NN", holding up to `shapesPerGroup` album items in a grid.
// `Index` is the 0-based page number; the slider orders pages by it.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Engine {
class GameObject;
class Transform;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class GroupScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(GroupScript)
public:
    int Index = 0;

    // A page from `levelsGroupTemplate` under `groupsParent`, named "Group-" + two digits of
    // groupIndex + 1, its grid set to `columnsPerGroup` columns (at least 1). Null, with one log
    // line, when the template is missing or carries no GroupScript.
    static Engine::GameObject* CreateGroup(const Engine::GameObject* levelsGroupTemplate,
                                           Engine::Transform* groupsParent, int groupIndex,
                                           int columnsPerGroup);
};

} // namespace Korvane::Crellune::Logic
