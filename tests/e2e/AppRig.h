// The app as the e2e tests drive it: a HeadlessApp at 1280x800 with audio, every scene registered
// and the first one loaded; the picture, canvas and drawing singletons are reset first so each test
// starts clean.
//
// A fixture derives from AppRig, names its first scene and how many frames run after loading, and
// overrides BeforeStart() for set-up of its own that must come before the runtime exists.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/e2e/HeadlessApp.h"

namespace Korvane::Crellune::Logic {

class AppRig : public ::testing::Test, protected HeadlessApp {
  protected:
    explicit AppRig(std::string firstScene = "Game", int startFrames = 3)
        : firstScene(std::move(firstScene)), startFrames(startFrames) {}

    // Runs after the singletons are reset, before the runtime is made.
    virtual void BeforeStart() {}

    void SetUp() override {
        ASSERT_TRUE(device) << "no offscreen device (SDL_VIDEODRIVER=dummy?)";
        ResetSingletons();
        BeforeStart();
        Boot();
        Open(firstScene, startFrames);
    }

    void TearDown() override { Shutdown(); }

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
