#include "game/album/ShapesManager.h"

#include "engine/scene/World.h"

namespace Korvane::Crellune::Logic {

void ShapesManager::Awake() {
    if (!instance) {
        instance = this;
        Engine::DontDestroyOnLoad(gameObject());
        lastSelectedShape = 0;
        return;
    }
    if (instance.Get() == this) return;
    // A later scene's copy: the first manager, with its selection, stays.
    Engine::DestroyImmediate(gameObject());
}

const ShapesManager::Shape* ShapesManager::ShapeAt(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &shapes[static_cast<size_t>(index)];
}

} // namespace Korvane::Crellune::Logic
