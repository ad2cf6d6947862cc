// HeadlessApp: the app without a window, as the e2e tests and the benchmarks drive it. An
// offscreen device, scripted input, the runtime with the UI event, audio (optional) and render
// systems, and every scene registered when the first is opened. ResetSingletons() clears the
// picture, canvas and drawing state a previous run left, so each run starts clean. No test
// framework in here.
#pragma once

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/ShapesCanvas.h"

namespace Korvane::Crellune::Logic {

struct HeadlessApp {
    std::unique_ptr<Engine::OffscreenDevice> device;
    Engine::ScriptedInput input;
    std::unique_ptr<Engine::Runtime> engine;
    std::unique_ptr<Engine::UI::EventSystem> events;
    std::unique_ptr<Engine::RenderSystem> render;
    std::unique_ptr<Engine::AudioSystem> audio;

    explicit HeadlessApp(int width = 1280, int height = 800)
        : device(Engine::OffscreenDevice::Create(width, height)) {}
    ~HeadlessApp() { Shutdown(); }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    static void ResetSingletons() {
        ShapesManager::instance.Reset();
        ShapesCanvas::instance.Reset();
        ShapesCanvas::shapeOrder.Reset();
        AreaScript::shapesDrawingContents.clear();
    }

    // Makes the runtime and its systems. Input comes from `backend` when given, else from the
    // scripted `input`.
    void Boot(bool withAudio = true, Engine::InputBackend* backend = nullptr) {
        engine = std::make_unique<Engine::Runtime>(backend ? backend : &input);
        events = std::make_unique<Engine::UI::EventSystem>();
        render = std::make_unique<Engine::RenderSystem>(device.get());
        engine->AddSystem(events.get());
        if (withAudio) {
            audio = std::make_unique<Engine::AudioSystem>();
            engine->AddSystem(audio.get());
        }
        engine->AddSystem(render.get());
    }

    // Registers every scene (the first time), loads `scene` at once and runs `frames` frames.
    void Open(const std::string& scene, int frames) {
        if (!scenesRegistered) RegisterAllScenes();
        scenesRegistered = true;
        engine->LoadSceneNow(scene);
        Frames(frames);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0f / 60.0f);
    }

    // The runtime goes first: its scenes' objects still reach the systems while they are destroyed.
    void Shutdown() {
        engine.reset();
        render.reset();
        events.reset();
        audio.reset();
    }

  private:
    bool scenesRegistered = false;
};

} // namespace Korvane::Crellune::Logic
