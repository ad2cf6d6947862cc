// The drawing scene's cameras, built in code for the zoom, drag and magnifier tests: the still
// main camera "MainCamera" (from DrawingRig), the drawing camera "MiddleCamera" that zoom and drag
// move, a zoom and a drag object, and a game manager with one tool. The pointer is over the
// drawing area unless a test says otherwise. Class-wide camera state is reset around each test.
#pragma once

#include "engine/render/Camera.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/DrawingRig.h"

namespace Korvane::Crellune::Logic::Testing {

// Members are public so a table's cases can act on the fixture.
class CameraFixture : public DrawingRig {
  public:
    using DrawingRig::camera;
    using DrawingRig::cursor;
    using DrawingRig::hub;
    using DrawingRig::input;
    using DrawingRig::log;
    using DrawingRig::Step;

    Engine::Camera* middle = nullptr;
    CameraScriptZoom* zoom = nullptr;
    CameraScriptDrag* drag = nullptr;
    Tool* tool = nullptr;

    static void ResetCameraState() {
        CameraScriptZoom::isRunning = false;
        CameraScriptZoom::isCameraZooming = false;
        CameraScriptZoom::zoomStartedBefore = false;
        CameraScriptZoom::currentOrthographicSize = 5;
        CameraScriptDrag::isRunning = false;
        CameraScriptDrag::touchBegan = false;
    }

    void SetUp() override {
        DrawingRig::SetUp();
        ResetCameraState();
        camera->gameObject()->name = "MainCamera";
        Engine::GameObject* m = Engine::GameObject::Create("MiddleCamera");
        m->transform()->localPosition = {0, 0, -10};
        middle = m->AddComponent<Engine::Camera>();
        zoom = Engine::GameObject::Create("CameraZoom")->AddComponent<CameraScriptZoom>();
        zoom->targetCamera = middle;
        drag = Engine::GameObject::Create("CameraDrag")->AddComponent<CameraScriptDrag>();
        drag->targetCamera = middle;
    }

    void TearDown() override {
        ResetCameraState();
        DrawingRig::TearDown();
    }

    // Starts the scene with one tool of `feature` selected; the hand tool switches the drag on.
    void Begin(ToolFeature feature, bool mobile = false) {
        Engine::Input::SetMobilePlatform(mobile);
        tool = MakeTool("Tool", feature, 0);
        AddManager(tool);
        Step();
        CameraScriptDrag::isRunning = feature == ToolFeature::Hand;
        GameScriptManager::pointerInDrawArea = true;
    }

    // Screen pixels of a world point as the still main camera sees it.
    Engine::Vector2 ScreenOf(float x, float y) const {
        Engine::Vector3 s = camera->WorldToScreenPoint({x, y, 0});
        return {s.x, s.y};
    }
    Engine::Vector3 MiddleAt() const { return middle->transform()->position(); }

    // Steps until the drawing camera keeps still for a frame; the number of frames it moved in.
    int Settle(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            float size = middle->orthographicSize;
            Engine::Vector3 at = MiddleAt();
            Step();
            if (size == middle->orthographicSize && at == MiddleAt()) return i;
        }
        return limit;
    }

    // Zooms to a target size at once (as a pinch would) and lets the camera settle there.
    void ZoomTo(float size) {
        CameraScriptZoom::currentOrthographicSize = size;
        Settle();
    }
};

} // namespace Korvane::Crellune::Logic::Testing
