/*
 * Creates the managers a scene lacks from their templates.
 */
#include "game/shell/SingletonManager.h"

#include "engine/scene/World.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void SingletonManager::InitManagers() {
    for (const Ref<GameObject>& value : values) {
        const GameObject* manager = value.Get();
        if (!manager || GameObject::Find(manager->name)) continue;
        // The instance takes the template's exact name, because the Find check above recognises an
        // existing manager by it.
        if (GameObject* made = Instantiate(manager, Vector3::zero(), Quaternion::identity()))
            made->name = manager->name;
    }
}

} // namespace Korvane::Crellune::Logic
