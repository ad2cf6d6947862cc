// The scene chain's small behaviours: the logo timer, the manager factory, the back key, the
// scene-start advertisement and the surviving audio sources and drawing canvas.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsFacility.h"
#include "game/shell/AudioScriptSources.h"
#include "game/shell/ConfirmScriptDialog.h"
#include "game/shell/DrawScriptCanvas.h"
#include "game/shell/EscapeScriptEvent.h"
#include "game/shell/LogoScript.h"
#include "game/shell/SceneScriptStartup.h"
#include "game/shell/SingletonManager.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

// Stands in for the advertisement service and counts calls. It never runs the callback given to
// ShowInterstitial, so code waiting for an advertisement to close would not continue.
struct CountingAds final : Utility::AdsFacility {
    int initialised = 0, hidden = 0, shown = 0;
    void Initialize() override { ++initialised; }
    void HideBanner() override { ++hidden; }
    void ShowInterstitial(std::function<void()>) override { ++shown; }
};

class SceneChainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These static handles outlive a single test. Without the reset, a survivor of an earlier
        // test could be taken for the first one in this test.
        AudioScriptSources::audioSourcesInstance.Reset();
        DrawScriptCanvas::instance.Reset();
        // Install returns the facility it replaces, which is kept for TearDown.
        previousAds = Utility::AdsFacility::Install(&ads);
    }
    // Puts the earlier facility back before the fixture and its ads member are destroyed, so the
    // installed pointer does not dangle.
    void TearDown() override { Utility::AdsFacility::Install(previousAds); }

    // Registers scene `name`; every load of it runs `build` and counts the visit.
    void Scene(const std::string& name, std::function<void()> build) {
        // The name and builder are captured by value because the scene loads after this function
        // has returned. Registering a name again replaces its builder, which the loops in the
        // tests rely on.
        SceneManager::RegisterScene(name, [this, name, build] {
            ++visits[name];
            build();
        });
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1 / 60.f);
    }
    // The tag is what makes Camera::main() find it. The component type is written Engine::Camera
    // because this function hides the plain name inside the class.
    static void Camera(const std::string& name = "Main Camera") {
        GameObject* o = GameObject::Create(name);
        o->tag = "MainCamera";
        o->AddComponent<Engine::Camera>();
    }

    // Must stay before the engine, which holds its address.
    ScriptedInput input;
    Runtime engine{&input};
    CountingAds ads;
    Utility::AdsFacility* previousAds = nullptr;
    std::map<std::string, int> visits;
};

TEST_F(SceneChainTest, TheLogoLeavesForItsNextSceneAfterItsTimeAndStaysWithoutOne) {
    for (const char* next : {"Album", ""}) {
        SCOPED_TRACE(next);
        visits.clear();
        Scene("Logo", [next] {
            auto* logo = GameObject::Create("Logo")->AddComponent<LogoScript>();
            logo->sleepTime = 1.5f;
            logo->nextSceneName = next;
        });
        Scene("Album", [] {});
        engine.LoadSceneNow("Logo");
        // At 1.4 seconds the 1.5 second wait is still running; the further 0.2 seconds bring the
        // total to 1.6 and past it.
        engine.Run(1.4f);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), "Logo");
        engine.Run(0.2f);
        EXPECT_EQ(SceneManager::GetActiveSceneName(), *next ? "Album" : "Logo");
    }
}

TEST_F(SceneChainTest, TheFactoryMakesEachManagerOnceAndNamesItLikeItsTemplate) {
    // The templates are made outside the scene builder, so both loads use the same ones and
    // neither load adds another.
    GameObject* audio = GameObject::CreateTemplate("AudioSources");
    audio->AddComponent<AudioScriptSources>();
    GameObject* taken = GameObject::CreateTemplate("Taken");
    Scene("Album", [&] {
        // Created before the manager factory so that the name is already present when the factory
        // looks for it. The list after it also holds a null entry, which has to be passed over.
        GameObject::Create("Taken"); // already in the scene: not made again
        GameObject::Create("SingletonManager")->AddComponent<SingletonManager>()->values = {audio, taken,
                                                                                            nullptr};
    });
    engine.LoadSceneNow("Album");
    Steps(1);
    // The second load finds the audio object surviving from the first and must not make another.
    // The \"Taken\" object is created again by the builder, so it too must end up as one.
    engine.LoadSceneNow("Album");
    Steps(1);

    int sources = 0, takenCount = 0;
    // Each comparison adds one for a matching name, giving the number of live objects with that
    // name in the whole world.
    engine.GetWorld().ForEachLive([&](GameObject* o) {
        sources += o->name == "AudioSources";
        takenCount += o->name == "Taken";
    });
    EXPECT_EQ(sources, 1);
    EXPECT_EQ(takenCount, 1);
    ASSERT_TRUE(AudioScriptSources::audioSourcesInstance);
    EXPECT_EQ(AudioScriptSources::audioSourcesInstance->gameObject()->name, "AudioSources");
}

TEST_F(SceneChainTest, TheBackKeyAsksBeforeLeavingOrLoadsItsScene) {
    LogCapture quiet; // the bare dialog has no animation parameters
    Scene("Album", [] {
        // This scene answers the back key with the confirm dialog, while the Game scene below
        // names a scene to load instead.
        GameObject::Create("SceneShell")->AddComponent<EscapeScriptEvent>()->leaveTheApplication = true;
        GameObject* dialog = GameObject::Create("ExitConfirmDialog");
        dialog->AddComponent<Animator>();
        dialog->AddComponent<ConfirmScriptDialog>();
    });
    Scene("Game",
          [] { GameObject::Create("SceneShell")->AddComponent<EscapeScriptEvent>()->sceneName = "Album"; });
    engine.LoadSceneNow("Album");
    Steps(1);
    auto* dialog = GameObject::Find("ExitConfirmDialog")->GetComponent<ConfirmScriptDialog>();
    for (int press = 0; press < 2; ++press) {
        // Cleared before both presses, so the second one has to show the dialog again by itself
        // and cannot pass on the first one's result.
        dialog->visible = false;
        input.Key(KeyCode::Escape);
        Steps(1);
        EXPECT_TRUE(dialog->visible) << "press " << press;
    }
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Album");

    engine.LoadSceneNow("Game");
    Steps(1);
    input.Key(KeyCode::Escape);
    // Two frames, one more than for the dialog, leave room for the requested scene to be loaded
    // after the key is handled.
    Steps(2);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Album");
    // One visit from the direct load and one from the back key; asking for the dialog loaded
    // nothing.
    EXPECT_EQ(visits["Album"], 2);
}

TEST_F(SceneChainTest, OnlyTheAlbumAndTheDrawingSceneAskForAnAdvertisement) {
    // The lower-case \"album\" shows that the scene name is compared with its case.
    for (const char* scene : {"Logo", "Album", "Game", "album"}) {
        Scene(scene, [] { GameObject::Create("Startup")->AddComponent<SceneScriptStartup>(); });
        // Reset for each scene, so the expected count is one or zero and not a running total.
        ads.shown = 0;
        engine.LoadSceneNow(scene);
        Steps(2);
        const std::string name = scene;
        EXPECT_EQ(ads.shown, name == "Album" || name == "Game" ? 1 : 0) << scene;
    }
}

TEST_F(SceneChainTest, ALaterDrawingCanvasHandsItsCameraToTheSurvivorAndGoes) {
    Scene("Game", [] {
        Camera();
        GameObject* canvas = GameObject::Create("DrawingCanvas");
        canvas->AddComponent<UI::Canvas>()->renderMode = UI::RenderMode::WorldSpace;
        canvas->AddComponent<DrawScriptCanvas>();
    });
    engine.LoadSceneNow("Game");
    Steps(1);
    DrawScriptCanvas* survivor = DrawScriptCanvas::instance.Get();
    ASSERT_TRUE(survivor);
    auto* canvas = survivor->GetComponent<UI::Canvas>();
    // The first canvas becomes the survivor without being given a camera; the handover happens
    // when a later canvas arrives.
    EXPECT_FALSE(canvas->worldCamera);

    // Loading again builds a second canvas and a new camera. The survivor must be the same object
    // as before, now pointing at the new main camera, and the second canvas must be gone after one
    // frame.
    engine.LoadSceneNow("Game");
    Steps(1);
    EXPECT_EQ(DrawScriptCanvas::instance.Get(), survivor);
    EXPECT_EQ(canvas->worldCamera.Get(), Engine::Camera::main());
    int canvases = 0;
    engine.GetWorld().ForEachLive([&](GameObject* o) { canvases += o->name == "DrawingCanvas"; });
    EXPECT_EQ(canvases, 1);
}

} // namespace
} // namespace Korvane::Crellune::Logic
