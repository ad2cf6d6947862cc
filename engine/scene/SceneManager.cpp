/*
 * Holds scene builders by name and swaps scenes in two steps: LoadScene records a request, and
 * ApplyPendingLoad later carries it out through LoadNow. The static functions act on the manager
 * constructed last, and do nothing or return empty answers when there is none.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace Korvane::Engine {

namespace {
SceneManager*& CurrentManager() {
    static SceneManager* m = nullptr;
    return m;
}
} // namespace

SceneManager::SceneManager(World& w) : world(w) { CurrentManager() = this; }
SceneManager::~SceneManager() {
    // A newer manager may have taken over, and destroying an older one must not clear it.
    if (CurrentManager() == this) CurrentManager() = nullptr;
}
SceneManager* SceneManager::Current() { return CurrentManager(); }

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    if (auto* m = Current()) m->scenes[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    auto* m = Current();
    return m && m->scenes.count(name) > 0;
}

std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    if (auto* m = Current())
        for (const auto& [name, builder] : m->scenes) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name) {
    auto* m = Current();
    if (!m) return;
    if (!m->scenes.count(name)) {
        Log(LogLevel::Error, "Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // Only one request is kept, so a second LoadScene before the load replaces the first.
    m->pending = name;
    m->hasPending = true;
}

std::string SceneManager::GetActiveSceneName() {
    auto* m = Current();
    return m ? m->activeName : std::string();
}

bool SceneManager::ApplyPendingLoad() {
    if (!hasPending) return false;
    // Cleared before loading so that a LoadScene made by the builder stays pending for the next
    // call.
    hasPending = false;
    LoadNow(pending);
    return true;
}

void SceneManager::LoadNow(const std::string& name) {
    auto it = scenes.find(name);
    if (it == scenes.end()) {
        Log(LogLevel::Error, "Scene '" + name + "' couldn't be loaded because it has not been registered");
        return;
    }
    // The old objects are found by the id they were made under, so this must come before the
    // increment.
    world.DestroySceneObjects(world.currentSceneId);
    world.FlushEndOfFrame();
    ++world.currentSceneId;
    // Set before the builder runs, so the builder already sees the new name as the active scene.
    activeName = name;
    world.BeginBuild();
    // Registering the same name again would replace the stored function while it is executing,
    // hence the copy.
    Builder builder = it->second; // the builder may register scenes
    builder();
    world.EndBuild();
}

} // namespace Korvane::Engine
