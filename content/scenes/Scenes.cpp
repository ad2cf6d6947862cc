#include "content/scenes/Scenes.h"

#include <cstdlib>

#include "engine/scene/SceneManager.h"

namespace Korvane::Crellune::Logic {

void RegisterAllScenes() {
    Engine::SceneManager::RegisterScene(kLogoSceneName, BuildLogoScene);
    Engine::SceneManager::RegisterScene(kAlbumSceneName, BuildAlbumScene);
    Engine::SceneManager::RegisterScene(kGameSceneName, BuildGameScene);
}

std::string ContentRoot() {
    if (const char* dir = std::getenv("CRELLUNE_CONTENT_DIR"); dir && *dir) {
        std::string root = dir;
        while (root.size() > 1 && root.back() == '/') root.pop_back();
        return root;
    }
    return std::string(CRELLUNE_SOURCE_DIR) + "/content";
}

std::string ContentPath(const std::string& relative) { return ContentRoot() + "/" + relative; }

} // namespace Korvane::Crellune::Logic
