// Scenes: registered by name with a builder function that creates their objects.
// LoadScene(name) replaces the current scene at the end of the frame: its objects are destroyed,
// except those marked with DontDestroyOnLoad, then the builder runs and the new objects awaken
// together (so a builder may set fields after AddComponent before Awake sees them).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvane::Engine {

class World;

class SceneManager {
public:
    using Builder = std::function<void()>;
    SceneManager(World& world);
    ~SceneManager();
    static SceneManager* Current();

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // Every registered scene name, sorted.
    static std::vector<std::string> SceneNames();
    // Deferred to the end of the frame. An unknown name logs an error and changes nothing.
    static void LoadScene(const std::string& name);
    static std::string GetActiveSceneName();

    // Engine only: applies a pending load. Returns true when a scene was switched.
    bool ApplyPendingLoad();
    void LoadNow(const std::string& name);

private:
    World& world;
    std::map<std::string, Builder> scenes;
    std::string activeName;
    std::string pending;
    bool hasPending = false;
};

} // namespace Korvane::Engine
