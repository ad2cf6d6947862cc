// A small drawing scene built in code for the game manager, tool and hub tests: a main camera, the
// UI hub, a contents container with a grid, a cursor with its "Shadow", and helpers that make
// tools with content templates and thickness choices. Class-wide state is reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "game/album/ShapesManager.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/FillFeature.h"
#include "game/features/LineFeature.h"
#include "game/features/StampFeature.h"
#include "game/shell/UIScriptEvents.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic::Testing {

// A fresh 2x2 sprite on each call. The tests tell sprites apart by name, so the pixels don't
// matter, but two sprites that are compared need different names.
inline SpriteAsset MakeSprite(const std::string& name) {
    auto sprite = Engine::Sprite::Create(Engine::Texture2D::Create(2, 2));
    sprite->name = name;
    return sprite;
}

inline std::string SpriteName(const SpriteAsset& sprite) { return sprite ? sprite->name : std::string("<none>"); }

// Content colour number i of a palette: distinct, opaque.
inline Engine::Color PaletteColor(int i) { return {0.1f * float(i), 0.5f, 1.0f - 0.1f * float(i), 1.0f}; }

// Built on the first call and then shared by every tool and content template for the rest of the
// process. ResetClassState does not touch it, so a parameter or state added to it in one test
// would still be there in the next.
inline std::shared_ptr<Engine::AnimatorController> SelectionController() {
    static const auto controller = [] {
        auto c = std::make_shared<Engine::AnimatorController>("Selection");
        c->AddParameter("RunScale", Engine::AnimatorControllerParameterType::Bool);
        c->AddState("Idle");
        return c;
    }();
    return controller;
}

// False means either that the flag is off or that the object has no animator. A test that expects
// false should be sure the animator exists.
inline bool RunScale(const Engine::Component* component) {
    auto* animator = component->GetComponent<Engine::Animator>();
    return animator && animator->GetBool("RunScale");
}

// The object pointers are plain, non-owning views of things in the engine's scene, so they dangle
// once a test destroys the object. A test builds its tools first, hands one to AddManager, then
// calls Step to run the start-up.
class DrawingRig : public ::testing::Test {
protected:
    Engine::ScriptedInput input;
    // Takes the address of `input`, so `input` has to be declared first: it is then built before
    // the engine and destroyed after it.
    Engine::Runtime engine{&input};
    Engine::LogCapture log;

    Engine::Camera* camera = nullptr;
    UIScriptEvents* hub = nullptr;
    Engine::Transform* container = nullptr;
    Engine::GameObject* cursor = nullptr;
    Engine::GameObject* shadow = nullptr;
    // Null until AddManager is called; a second call makes it point at the newer manager.
    GameScriptManager* manager = nullptr;

    // These are statics, so they outlive the scene of the test that set them. Resetting before a
    // test guards against what other fixtures left behind, and resetting after it keeps this rig's
    // values away from them. A new static used by the manager or hub belongs here too.
    static void ResetClassState() {
        GameScriptManager::interactable = false;
        GameScriptManager::pointerInDrawArea = false;
        GameScriptManager::clickDownOnDrawArea = false;
        GameScriptManager::uiEvents.Reset();
        CameraScriptDrag::isRunning = false;
        WebScriptPrint::isRunning = false;
        ShapesManager::instance.Reset();
        ShapesCanvas::instance.Reset();
        ShapesCanvas::shapeOrder.Reset();
        AreaScript::shapesDrawingContents.clear();
        Engine::Input::SetMobilePlatform(false);
    }

    // A derived fixture that overrides this must call it before using the scene. No manager is
    // made here, because its tool and cursor have to be chosen per test before it starts.
    void SetUp() override {
        ResetClassState();
        Engine::GameObject* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->localPosition = {0, 0, -10};
        camera = cameraObject->AddComponent<Engine::Camera>();

        hub = Engine::GameObject::Create("UIEvents")->AddComponent<UIScriptEvents>();

        Engine::GameObject* contents = Engine::GameObject::Create("ToolContents");
        contents->AddComponent<Engine::UI::RectTransform>();
        contents->AddComponent<Engine::UI::GridLayoutGroup>();
        container = contents->transform();

        cursor = Engine::GameObject::Create("Cursor");
        cursor->AddComponent<Engine::SpriteRenderer>();
        shadow = Engine::GameObject::Create("Shadow", cursor->transform());
        shadow->AddComponent<Engine::SpriteRenderer>();
    }

    void TearDown() override { ResetClassState(); }

    // A content template (outside the scene) with an image, selection animator, button and shadow.
    static Engine::GameObject* MakeContentTemplate(const std::string& toolName, const std::string& name,
                                                   const Engine::Color& color) {
        // The sprite name carries the tool's name, as in "Bucket/c0". Contents of different tools
        // share the names c0, c1, ..., and this is what tells their images apart.
        Engine::GameObject* t = Engine::GameObject::CreateTemplate(name);
        t->AddComponent<Engine::UI::RectTransform>();
        t->AddComponent<Engine::UI::Image>()->sprite = MakeSprite(toolName + "/" + name);
        t->AddComponent<Engine::Animator>()->runtimeAnimatorController = SelectionController();
        t->AddComponent<Engine::UI::Button>();
        t->AddComponent<Engine::UI::Shadow>();
        t->AddComponent<ToolScriptContent>()->gradientColor = Engine::Gradient::Solid(color);
        return t;
    }

    // A tool button whose contents are templates named c0, c1, ... (same names in every tool).
    static Tool* MakeTool(const std::string& name, ToolFeature feature, int contentCount, bool useAsCursor = false) {
        // Content i gets PaletteColor(i): c0 is (0, 0.5, 1) and c2 is (0.2, 0.5, 0.8). Up to
        // eleven contents keep the channels within 0 to 1; c11 would have a red of 1.1. A count of
        // 0 gives a tool with no contents.
        Engine::GameObject* o = Engine::GameObject::Create(name);
        o->AddComponent<Engine::UI::RectTransform>();
        o->AddComponent<Engine::UI::Image>()->sprite = MakeSprite(name + "-icon");
        o->AddComponent<Engine::Animator>()->runtimeAnimatorController = SelectionController();
        Tool* tool = o->AddComponent<Tool>();
        tool->feature = feature;
        tool->useAsCursor = useAsCursor;
        for (int i = 0; i < contentCount; ++i)
            tool->contents.emplace_back(MakeContentTemplate(name, "c" + std::to_string(i), PaletteColor(i))->transform());
        return tool;
    }

    static ThicknessSize* MakeThickness(const std::string& name, float value) {
        Engine::GameObject* o = Engine::GameObject::Create(name);
        o->AddComponent<Engine::UI::RectTransform>();
        o->AddComponent<Engine::UI::Image>();
        ThicknessSize* t = o->AddComponent<ThicknessSize>();
        t->value = value;
        return t;
    }

    // The manager is awakened at once; its start-up runs in the next Step.
    GameScriptManager* AddManager(Tool* currentTool) {
        // The fields are filled in after the manager has awakened, so its awakening cannot rely on
        // them, but its start-up can. A test may still change them on the returned pointer before
        // the first Step. A null `currentTool` is stored as it is.
        Engine::GameObject* o = Engine::GameObject::Create("GameManager");
        manager = o->AddComponent<GameScriptManager>();
        o->AddComponent<LineFeature>();
        o->AddComponent<FillFeature>();
        o->AddComponent<StampFeature>();
        manager->cursor = cursor;
        manager->toolContentsParent = container;
        manager->currentTool = currentTool;
        manager->drawCamera = camera;
        manager->arrowSprite = MakeSprite("arrow");
        return manager;
    }

    // Frames of 1/60 s, so 30 of them make half a second. Input queued beforehand is there for the
    // first of these frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    }

    // The index is not checked and must lie within the tool's contents; a negative one turns into
    // a huge size_t. An entry whose object is gone gives null.
    static ToolScriptContent* ContentOf(const Tool* tool, int index) {
        Engine::Transform* t = tool->contents[static_cast<size_t>(index)].Get();
        return t ? t->GetComponent<ToolScriptContent>() : nullptr;
    }
    static SpriteAsset IconOf(const Tool* tool) { return tool->GetIconSprite(); }
};

} // namespace Korvane::Crellune::Logic::Testing
