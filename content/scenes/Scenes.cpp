/*
 * Registers the three scene builders by name and resolves content paths through ContentRoot(),
 * which reads the environment afresh on each call, so later paths follow a change of the variable
 * while the process runs.
 */
#include "content/scenes/Scenes.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Crellune::Logic {

namespace {
// Said once per content root, before the files below it fail one by one.
void ReportMissingContent() {
    static std::string reported;
    const std::string root = ContentRoot();
    std::error_code ec;
    // With the error code argument a path that cannot be examined yields false instead of
    // throwing, so it counts as missing.
    if (std::filesystem::is_directory(root, ec) || reported == root) return;
    reported = root;
    Engine::Debug::LogError("Content folder \"" + root +
                            "\" is missing: no picture, icon or sound can be loaded (CRELLUNE_CONTENT_DIR "
                            "names the folder that holds assets/)");
}
} // namespace

void RegisterAllScenes() {
    ReportMissingContent();
    Engine::SceneManager::RegisterScene(kLogoSceneName, BuildLogoScene);
    Engine::SceneManager::RegisterScene(kAlbumSceneName, BuildAlbumScene);
    Engine::SceneManager::RegisterScene(kGameSceneName, BuildGameScene);
}

std::string ContentRoot() {
    if (const char* dir = std::getenv("CRELLUNE_CONTENT_DIR"); dir && *dir) {
        std::string root = dir;
        // "/data//" becomes "/data", while the size test leaves a lone "/" standing instead of
        // emptying it.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        return root;
    }
    return std::string(CRELLUNE_SOURCE_DIR) + "/content";
}

void LogContentError(const std::string& error, const std::string& line) {
    static std::set<std::string> said;
    // insert() reports true in second just for a new entry, which makes the set both memory and
    // test.
    if (said.insert(error).second) Engine::Debug::LogError(line);
}

std::string ContentPath(const std::string& relative) {
    return ContentRoot() + "/" + relative;
}

} // namespace Korvane::Crellune::Logic
