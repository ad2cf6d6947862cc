// A small drawing scene for the game-state tests: a catalogue of pictures made of 1 x 1 box parts
// side by side, the shapes canvas with its container and "ShapeOrder" counter, the drawing canvas,
// the undo and redo buttons, a camera, and a game manager with a fill tool and one colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/FillFeature.h"
#include "game/features/LineFeature.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/features/StampFeature.h"
#include "game/history/History.h"

namespace GameStateTest {

using namespace Korvane::Engine;
using namespace Korvane::Crellune::Logic;

// One part of a picture, as MakePicture builds it. The order and the colour go onto the
// SpriteRenderer, so they have no effect when renderer is false. The box collider is added
// whatever the two flags say.
struct PartSpec {
    std::string name;
    int sortingOrder = 0;
    Color color = Color::white();
    bool fillable = true;  // carries a SoShapeScriptPart
    bool renderer = true;  // carries a SpriteRenderer
};
// With hasParts false the picture gets no "Parts" child and the list is ignored. An empty list
// with hasParts true still gives a "Parts" child, just without children.
struct PictureSpec {
    std::string name;
    std::vector<PartSpec> parts;
    bool hasParts = true;
};

// Only name and sorting order are given here; the other fields keep their defaults, so all three
// parts are white, fillable and rendered.
inline std::vector<PartSpec> ThreeParts() { return {{"ear", 1}, {"nose", 2}, {"tail", 3}}; }

// Part i sits at x = 2 i, a 1 x 1 box.
inline GameObject* MakePicture(const PictureSpec& desc) {
    GameObject* root = GameObject::CreateTemplate(desc.name);
    root->AddComponent<UI::RectTransform>();
    root->AddComponent<UI::Image>();
    if (!desc.hasParts) return root;
    GameObject* parts = GameObject::CreateTemplate("Parts", root->transform());
    for (size_t i = 0; i < desc.parts.size(); ++i) {
        const PartSpec& p = desc.parts[i];
        GameObject* part = GameObject::CreateTemplate(p.name, parts->transform());
        // A step of 2 leaves one unit free between neighbouring boxes, so a point can be aimed at
        // one part or at a gap: indexes 0, 1, 2 give x = 0, 2, 4.
        part->transform()->localPosition = {2.0f * static_cast<float>(i), 0, 0};
        if (p.renderer) {
            auto* renderer = part->AddComponent<SpriteRenderer>();
            renderer->sortingOrder = p.sortingOrder;
            renderer->color = p.color;
        }
        if (p.fillable) part->AddComponent<SoShapeScriptPart>();
        part->AddComponent<BoxCollider2D>();
    }
    return root;
}

// What Build puts into the scene. The empty entries come on top of the pictures: two pictures and
// emptyEntries {1} give three catalogue entries, in the order picture, empty, picture.
struct SceneSpec {
    std::vector<PictureSpec> pictures;
    std::vector<int> emptyEntries; // catalogue indexes left without a picture
    bool canvasFirst = false;      // create the shapes canvas before the game manager
    bool withContainer = true;
    bool withDrawingArea = true;
    Color contentColor{1, 0, 0, 1};
};

// Fixture for tests that need the whole drawing scene. A test calls Load with a SceneSpec, then
// reads the result through the accessors, which look their object up on each call and so follow
// the scene of the latest Load.
class GameStateScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The layer gets its name before any Load, so it is already known when Build creates the
        // components.
        LayerMask::Define(8, "MiddleCamera");
        AreaScript::shapesDrawingContents.clear(); // states of an earlier test's engine
    }

    // Builds and loads the scene "StateTest" (again: a later visit, with its own copies).
    void Load(const SceneSpec& desc) {
        // Kept in a member because the registered builder takes no arguments and captures only
        // this; it must be set before the scene is loaded.
        sceneSpec = desc;
        SceneManager::RegisterScene("StateTest", [this] { Build(); });
        engine.LoadSceneNow("StateTest");
        // One frame is run here, so a test starts with a scene that has already been stepped once.
        engine.Step(1 / 60.f);
    }

    // Runs as the scene's builder, once for each load, and creates fresh objects except for the
    // drawing canvas, which it reuses.
    void Build() {
        const SceneSpec& desc = sceneSpec;
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->localPosition = {0, 0, -10};
        auto* camera = cameraObject->AddComponent<Camera>();

        auto* catalogue = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
        // Two counters are needed: i walks the catalogue, while next moves on only when a picture
        // is used. The empty indexes must be distinct and below total, or next would run past the
        // end of pictures.
        size_t next = 0;
        const size_t total = desc.pictures.size() + desc.emptyEntries.size();
        for (size_t i = 0; i < total; ++i) {
            const bool empty = std::find(desc.emptyEntries.begin(), desc.emptyEntries.end(), static_cast<int>(i)) !=
                               desc.emptyEntries.end();
            catalogue->shapes.push_back({true, empty ? nullptr : MakePicture(desc.pictures[next++])});
        }

        // The drawing canvas is kept across scene loads, so a second Load finds the one from the
        // first. Creating it each time would leave two objects with the same name.
        GameObject* drawing = GameObject::Find("DrawingCanvas");
        if (!drawing) {
            drawing = GameObject::Create("DrawingCanvas");
            DontDestroyOnLoad(drawing);
        }
        GameObject::Create("UndoButton")->AddComponent<UI::Button>();
        GameObject::Create("RedoButton")->AddComponent<UI::Button>();

        GameObject* fillTool = GameObject::Create("FillTool");
        auto* tool = fillTool->AddComponent<Tool>();
        tool->feature = ToolFeature::Fill;
        auto* content = GameObject::Create("Red")->AddComponent<ToolScriptContent>();
        // The gradient has a single key, so the tool content stands for one plain colour, red
        // unless the spec changes it.
        content->gradientColor.colorKeys = {{desc.contentColor, 0}};

        // Called once per build, before or after the game manager depending on canvasFirst, so
        // tests can cover both creation orders. Without a container shapesContainer stays unset,
        // but the "ShapeOrder" counter is created either way.
        auto makeCanvas = [&] {
            GameObject* canvasObject = GameObject::Create("ShapesCanvas");
            auto* canvas = canvasObject->AddComponent<ShapesCanvas>();
            if (desc.withContainer) canvas->shapesContainer = GameObject::Create("Shapes", canvasObject->transform())->transform();
            GameObject* counter = GameObject::Create("ShapeOrder", canvasObject->transform());
            counter->AddComponent<UI::RectTransform>();
            counter->AddComponent<UI::Text>();
        };
        if (desc.canvasFirst) makeCanvas();
        GameObject* managerObject = GameObject::Create("GameManager");
        auto* manager = managerObject->AddComponent<GameScriptManager>();
        managerObject->AddComponent<LineFeature>();
        managerObject->AddComponent<FillFeature>();
        managerObject->AddComponent<StampFeature>();
        // With withDrawingArea false the "DrawingCanvas" object still exists; only the manager's
        // reference to it is left unset.
        if (desc.withDrawingArea) manager->drawingArea = drawing->transform();
        manager->drawCamera = camera;
        manager->currentTool = tool;
        manager->currentToolContent = content;
        if (!desc.canvasFirst) makeCanvas();
    }

    GameScriptManager* Manager() const { return FindObjectOfType<GameScriptManager>(); }
    ShapesManager* Catalogue() const { return ShapesManager::instance.Get(); }
    // Null for an empty catalogue entry. The index is not checked, so it must lie within the
    // catalogue.
    GameObject* PictureAt(int i) const { return Catalogue()->shapes[static_cast<size_t>(i)].gameTemplate.Get(); }
    DrawingContents* StateAt(int i) const { return AreaScript::At(i); }
    // Searches by path, for example "Parts/nose", and returns null when the picture has no such
    // part or no "Parts" child. The picture itself must exist, because its transform is used
    // unchecked.
    GameObject* PartOf(int picture, const std::string& name) const {
        Transform* t = PictureAt(picture)->transform()->Find("Parts/" + name);
        return t ? t->gameObject() : nullptr;
    }
    std::string Counter() const { return ShapesCanvas::shapeOrder ? ShapesCanvas::shapeOrder->text : "<none>"; }

    // Moves the mouse over world point (x, y) (camera at the origin, size 5, 1280 x 800 screen).
    void PointAt(float x, float y) {
        // The 800 pixels of height show 10 world units, so one unit is 80 pixels and world (2, 0)
        // becomes screen (800, 400). The step afterwards lets the engine process the move before
        // the test goes on.
        const Vector3 screen = Camera::main()->WorldToScreenPoint({x, y, 0});
        input.MouseMove(screen.x, screen.y);
        engine.Step(1 / 60.f);
    }

    SceneSpec sceneSpec;
    // Must stay above engine, which takes its address: members are constructed in this order and
    // destroyed in reverse, so the input outlives the runtime.
    ScriptedInput input;
    Runtime engine{&input};
};

} // namespace GameStateTest
