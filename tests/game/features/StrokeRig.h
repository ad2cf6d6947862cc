// The game-state scene with the line and stamp features wired up: a line tool (round ends, no
// drips unless asked), a stamp tool with one sticker, the stroke, drip and stamp templates, and
// helpers that press, drag and release through the game manager's own per-frame dispatch.
#pragma once

#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/GameStateFixture.h"
#include "game/drawing/ThicknessSize.h"
#include "game/features/LineFeature.h"
#include "game/features/LineScript.h"
#include "game/features/PaintScriptLine.h"

namespace GameStateTest {

// Base fixture for feature tests. A derived SetUp must call this one first, since the tools,
// templates and picture state do not exist before it runs.
class StrokeScene : public GameStateScene {
  protected:
    void SetUp() override {
        GameStateScene::SetUp();
        // A fixed seed makes whatever is drawn from Random repeat from run to run.
        Random::InitState(2024);
        SceneSpec desc;
        desc.pictures = {{"cat", ThreeParts()}, {"dog", ThreeParts()}};
        Load(desc);
        manager = Manager();
        // The tool and content selected by the freshly loaded scene are kept as the fill tool and
        // the red content. They must be read here, before UseLineTool replaces the selection at
        // the end.
        fillTool = manager->currentTool.Get();
        cat = StateAt(0);
        red = manager->currentToolContent.Get();

        // Built before the line template, whose LineScript holds a reference to it.
        paintTemplate = GameObject::CreateTemplate("PaintLine");
        paintTemplate->AddComponent<UI::RectTransform>();
        paintTemplate->AddComponent<LineRenderer>();
        paintTemplate->AddComponent<PaintScriptLine>();

        GameObject* line = GameObject::CreateTemplate("Line");
        line->AddComponent<UI::RectTransform>();
        // Non-zero cap vertices are what give the stroke round ends.
        line->AddComponent<LineRenderer>()->numCapVertices = 6;
        line->AddComponent<LineScript>()->paintLineTemplate = paintTemplate;
        manager->lineTemplate = line;

        GameObject* stamp = GameObject::CreateTemplate("Stamp");
        stamp->AddComponent<UI::RectTransform>();
        // Grey differs from the sticker's yellow, so a test can see whether the content's colour
        // was applied or the template's was left.
        stamp->AddComponent<SpriteRenderer>()->color = {0.5f, 0.5f, 0.5f, 1};
        manager->stampTemplate = stamp;

        lineTool = GameObject::Create("Marker")->AddComponent<Tool>();
        lineTool->feature = ToolFeature::Line;
        thickness = GameObject::Create("Thick")->AddComponent<ThicknessSize>();
        thickness->value = 0.1f;
        manager->currentThickness = thickness;

        stampTool = GameObject::Create("Stamper")->AddComponent<Tool>();
        stampTool->feature = ToolFeature::Stamp;
        GameObject* sticker = GameObject::Create("star");
        // The picture goes on the UI image and not into the content's own sprite field; tests
        // compare stickers with GetImageSprite.
        sticker->AddComponent<UI::Image>()->sprite = Sprite::Create(Texture2D::Create(4, 4));
        star = sticker->AddComponent<ToolScriptContent>();
        star->gradientColor = Gradient::Solid({1, 0.8f, 0, 1});

        GameObject* zoom = GameObject::Create("CursorZoomOutput");
        zoom->AddComponent<UI::RectTransform>();
        manager->CursorZoomOutput = zoom->AddComponent<UI::RawImage>();
        // The zoom output starts hidden, so a test that finds it active knows something turned it
        // on.
        zoom->SetActive(false);
        UseLineTool();
    }

    // Tool and content are switched together so that no test runs a tool with the content of
    // another. Line and fill share the red content.
    void UseLineTool() {
        manager->currentTool = lineTool;
        manager->currentToolContent = red;
    }
    void UseStampTool() {
        manager->currentTool = stampTool;
        manager->currentToolContent = star;
    }
    void UseFillTool() {
        manager->currentTool = fillTool;
        manager->currentToolContent = red;
    }

    // Projects a point on the z = 0 plane through the main camera, so tests can give world
    // positions while the input receives screen positions.
    Vector2 ScreenAt(Vector2 world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // The frame of a press at world point p, through an open gate (as the UI opens it).
    void Press(Vector2 p) {
        const Vector2 s = ScreenAt(p);
        // The move gets a frame of its own, so the button goes down with the pointer already at p
        // and no travel is mixed into the press.
        input.MouseMove(s.x, s.y);
        engine.Step(1 / 60.f);
        // Opened after the first frame and right before the press, so the frame that handles the
        // button sees the gate open whatever the earlier frame did to it.
        GameScriptManager::interactable = true;
        input.MouseDown(s.x, s.y);
        engine.Step(1 / 60.f);
    }
    // Moves the pointer and runs one frame of dt seconds; a held button stays held, so after Press
    // this is a drag.
    void MoveTo(Vector2 p, float dt = 1 / 60.f) {
        const Vector2 s = ScreenAt(p);
        input.MouseMove(s.x, s.y);
        engine.Step(dt);
    }
    void Release() {
        // Releases where the pointer was last, so letting go adds no movement to the stroke.
        const Vector3 m = Input::mousePosition();
        input.MouseUp(m.x, m.y);
        engine.Step(1 / 60.f);
        engine.Step(1 / 60.f); // end-of-frame destruction has happened
    }
    // Needs at least one point, because front() on an empty vector is undefined. Three points take
    // six frames: two to press, two to move and two to release.
    void Stroke(const std::vector<Vector2>& points) {
        Press(points.front());
        for (size_t i = 1; i < points.size(); ++i)
            MoveTo(points[i]);
        Release();
    }
    // A press and release at one point, four frames in all, with no movement between them.
    void Tap(Vector2 p) {
        Press(p);
        Release();
    }

    // The strokes ("Line") and stamps ("Stamp") of picture i, in creation order.
    std::vector<GameObject*> Placed(int picture, const std::string& name) const {
        std::vector<GameObject*> out;
        // Matches the exact object name and skips children already destroyed, which can still be
        // listed under the picture.
        for (Transform* child : StateAt(picture)->transform()->Children())
            if (child->gameObject()->name == name && child->gameObject()->IsAlive())
                out.push_back(child->gameObject());
        return out;
    }
    // Tries the line renderer first and otherwise expects a sprite renderer; an object with
    // neither would be a null dereference.
    static int OrderOf(GameObject* o) {
        if (auto* line = o->GetComponent<LineRenderer>()) return line->sortingOrder;
        return o->GetComponent<SpriteRenderer>()->sortingOrder;
    }

    // Filled in by SetUp. These are plain pointers that own nothing, so a test that destroys one
    // of the objects must not use its pointer afterwards.
    GameScriptManager* manager = nullptr;
    DrawingContents* cat = nullptr;
    Tool* fillTool = nullptr;
    Tool* lineTool = nullptr;
    Tool* stampTool = nullptr;
    ToolScriptContent* red = nullptr;
    ToolScriptContent* star = nullptr;
    ThicknessSize* thickness = nullptr;
    GameObject* paintTemplate = nullptr;
};

} // namespace GameStateTest
