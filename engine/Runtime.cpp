/*
 * Drives the frame loop and keeps a process-wide pointer to the runtime constructed last. Step
 * moves the clock first, so everything later in the frame reads the same new time, and applies a
 * scene load last, once no system is still working on the old scene.
 */
#include "engine/Runtime.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/PreRender.h"

namespace Korvane::Engine {

namespace {
Runtime*& CurrentRuntime() {
    static Runtime* e = nullptr;
    return e;
}
} // namespace

Runtime::Runtime(InputBackend* backend) : scenes(world), inputBackend(backend) {
    CurrentRuntime() = this;
    Time::Reset();
}

Runtime::~Runtime() {
    // A runtime constructed later may have taken the slot; destroying this one must not clear it.
    if (CurrentRuntime() == this) CurrentRuntime() = nullptr;
}

Runtime* Runtime::Current() {
    return CurrentRuntime();
}

void Runtime::AddSystem(EngineSystem* system) {
    if (system && std::find(systems.begin(), systems.end(), system) == systems.end())
        systems.push_back(system);
}

void Runtime::RemoveSystem(EngineSystem* system) {
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
}

void Runtime::Step(float dt) {
    Time::Advance(dt);
    input.BeginFrame(inputBackend);
    // Loops over a copy, so a system may add or remove systems from its callback; the change shows
    // from the next pass.
    for (auto* s : std::vector<EngineSystem*>(systems))
        s->BeforeUpdate();
    world.RunStartAndUpdate();
    scheduler.RunFrameRoutines();
    scheduler.RunInvokes();
    world.ProcessDelayedDestroys(Time::time());
    world.RunLateUpdate();
    PreRender::Run();
    for (auto* s : std::vector<EngineSystem*>(systems))
        s->Render();
    scheduler.RunEndOfFrame();
    for (auto* s : std::vector<EngineSystem*>(systems))
        s->AfterFrame();
    world.FlushEndOfFrame();
    switchedScene = scenes.ApplyPendingLoad();
}

void Runtime::Run(float seconds, float dt) {
    float end = Time::time() + seconds;
    // The small tolerance keeps rounding in the summed time from adding an extra frame.
    while (Time::time() < end - 1e-6f)
        Step(dt);
}

} // namespace Korvane::Engine
