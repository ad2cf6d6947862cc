// Runtime: one world, one clock, one input, one scene manager, and the frame loop.
//
// One frame, in order:
//   1. clock advances; input events are folded into this frame's state
//   2. systems' BeforeUpdate (the UI event system: a press is handled before any Update)
//   3. Start (behaviours not yet started) then Update
//   4. routines waiting a frame or seconds, delayed calls (Invoke), delayed destroys
//   5. LateUpdate, then the PreRender listeners (engine/scene/PreRender.h)
//   6. systems' Render (cameras, damage-tracked redraw)
//   7. routines waiting for the end of the frame; systems' AfterFrame
//   8. deferred destroys, then a requested scene switch
//
// Ownership: the World owns every GameObject (scene objects, survivors, templates); a GameObject
// owns its components; scene objects refer to each other through Ref<T> handles that read empty
// once the target is destroyed. Systems (renderer, UI, audio) are owned by whoever composes the
// engine (the app, or a test) and outlive it.
//
// Tests build a Runtime with ScriptedInput and call Step(dt); the app calls Step with real time.
#pragma once

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/World.h"

namespace Korvane::Engine {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void BeforeUpdate() {}
    virtual void Render() {}
    virtual void AfterFrame() {}
};

class Runtime {
  public:
    explicit Runtime(InputBackend* inputBackend = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    void Step(float dt);
    // Runs frames of dt until `seconds` of game time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);
    void LoadSceneNow(const std::string& name) { scenes.LoadNow(name); }

    // Systems run in the order added. The caller keeps ownership.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    void SetInputBackend(InputBackend* backend) { inputBackend = backend; }

    World& GetWorld() { return world; }
    Input& GetInput() { return input; }
    bool QuitRequested() const { return input.QuitRequested() || Application::QuitRequested(); }
    // The last Step ended with a scene switch: the new scene's first frame is still to come.
    bool SwitchedScene() const { return switchedScene; }
    // Game seconds until the next delayed call or timed routine (+infinity when none).
    float SecondsToNextTimer() const { return scheduler.SecondsToNextTimer(); }

  private:
    World world;
    Scheduler scheduler;
    SceneManager scenes;
    Input input;
    InputBackend* inputBackend;
    std::vector<EngineSystem*> systems;
    bool switchedScene = false;
};

} // namespace Korvane::Engine
