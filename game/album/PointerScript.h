// PointerScript: a page pointer, "Pointer-NN", the small button that stands for one album page.
// A tap turns the album to `group` through the UI event hub.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class GameObject;
class Transform;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class GroupScript;

class PointerScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(PointerScript)
public:
    Engine::Ref<GroupScript> group;

    // A pointer for page `levelsGroup` under `pointersParent`; nothing when the page, the template
    // or the parent is missing.
    static void CreatePointer(int groupIndex, Engine::GameObject* levelsGroup,
                              const Engine::GameObject* pointerTemplate, Engine::Transform* pointersParent);
};

} // namespace Korvane::Crellune::Logic
