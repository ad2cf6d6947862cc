// The app as the e2e tests drive it, headless: an offscreen 1280x800 device, scripted mouse input,
// the runtime with the UI event, audio and render systems, every scene registered and the first one
// loaded. The picture, canvas and drawing singletons are reset first so each test starts clean.
//
// A fixture derives from AppRig, names its first scene and how many frames run after loading, and
// overrides BeforeStart() for set-up of its own that must come before the runtime exists.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/ShapesCanvas.h"

namespace Korvane::Crellune::Logic {

class AppRig : public ::testing::Test {
  protected:
    explicit AppRig(std::string firstScene = "Game", int startFrames = 3)
        : firstScene(std::move(firstScene)), startFrames(startFrames) {}

    std::unique_ptr<Engine::OffscreenDevice> device = Engine::OffscreenDevice::Create(1280, 800);
    Engine::ScriptedInput input;
    std::unique_ptr<Engine::Runtime> engine;
    std::unique_ptr<Engine::UI::EventSystem> events;
    std::unique_ptr<Engine::RenderSystem> render;
    std::unique_ptr<Engine::AudioSystem> audio;

    // Runs after the singletons are reset, before the runtime is made.
    virtual void BeforeStart() {}

    void SetUp() override {
        ASSERT_TRUE(device) << "no offscreen device (SDL_VIDEODRIVER=dummy?)";
        ShapesManager::instance.Reset();
        ShapesCanvas::instance.Reset();
        ShapesCanvas::shapeOrder.Reset();
        AreaScript::shapesDrawingContents.clear();
        BeforeStart();
        engine = std::make_unique<Engine::Runtime>(&input);
        events = std::make_unique<Engine::UI::EventSystem>();
        render = std::make_unique<Engine::RenderSystem>(device.get());
        audio = std::make_unique<Engine::AudioSystem>();
        engine->AddSystem(events.get());
        engine->AddSystem(audio.get());
        engine->AddSystem(render.get());
        RegisterAllScenes();
        engine->LoadSceneNow(firstScene);
        Frames(startFrames);
    }

    void TearDown() override {
        engine.reset();
        render.reset();
        events.reset();
        audio.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0f / 60.0f);
    }

    // A tap as the mouse gives it: move there, press, release, one frame each.
    void Tap(Engine::Vector2 screen) {
        input.MouseMove(screen.x, screen.y);
        Frames(1);
        input.MouseDown(screen.x, screen.y);
        Frames(1);
        input.MouseUp(screen.x, screen.y);
        Frames(1);
    }

    static Engine::Vector2 ScreenOf(const Engine::Vector3& world) {
        Engine::Vector3 s = Engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    static Engine::Vector2 CentreOfUI(const std::string& name) {
        Engine::GameObject* o = Engine::GameObject::Find(name);
        EXPECT_TRUE(o) << name;
        if (!o) return {};
        Engine::Vector3 corners[4];
        o->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(corners);
        return ScreenOf((corners[0] + corners[2]) * 0.5f);
    }

  private:
    std::string firstScene;
    int startFrames;
};

} // namespace Korvane::Crellune::Logic
