// GameScriptManager: the one per-frame driver of the drawing scene "Game".
//
// Every frame it moves the cursor to the pointer; while the drawing gate `interactable` is open,
// no snapshot runs and a tool is selected, it handles the picture keys, closes the gate on release
// and routes the press, drag and release of the primary pointer to the current tool's feature
// (Line, Fill, Stamp; Hand gets nothing, the camera drag pans instead). It also owns the cursor's
// look, the scene's start-up, the tools' contents and thickness choices, and the pictures shown.
//
// The operations live in four files:
//   GameScriptManager.cpp         life cycle, input, cursor, gates, dispatch to the features
//   GameScriptManagerTools.cpp    tools, tool contents, thickness choices
//   GameScriptManagerShapes.cpp   drawing states, current picture, next / previous, counter
//   GameScriptManagerClean.cpp    clearing pictures, the end of the scene
// What a press does is each feature's own (game/features: LineFeature, FillFeature, StampFeature,
// behaviours on this object behind the DrawingFeature interface). Each frame the input is read
// once into a PointerSample (phase, screen point, world point through the drawing camera) that
// the feature handlers receive.
//
// The UI event hub opens the gate for each press on the drawing area; its event handling runs
// before the per-frame step (the engine's UI system works in BeforeUpdate), so a press reaches the
// feature in the frame in which it begins.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/drawing/DrawingTypes.h"
#include "game/drawing/PointerSample.h"

namespace Korvane::Crellune::Logic {

class Tool;
class ToolScriptContent;
class ThicknessSize;
class UIScriptEvents;
class DrawingFeature;
enum class ToolFeature;

class GameScriptManager final : public Engine::Behaviour {
    KORVANE_COMPONENT(GameScriptManager)
  public:
    // --- Fields, authored unless a comment says otherwise ---
    // Shown at the pointer; has a sprite renderer and a child "Shadow" with its own.
    Engine::Ref<Engine::GameObject> cursor;
    Engine::Ref<Engine::GameObject> lineTemplate;
    Engine::Ref<Engine::GameObject> stampTemplate;
    // Parent of the per-picture drawing-state objects.
    Engine::Ref<Engine::Transform> drawingArea;
    // The UI container (with a grid layout) showing the current tool's contents.
    Engine::Ref<Engine::Transform> toolContentsParent;

    // Drawing gate: while false no press, drag or release reaches a feature.
    static inline bool interactable = false;
    // Set by the UI hub; read by the camera zoom and drag.
    static inline bool pointerInDrawArea = false;
    // True while a press that began on the drawing area is held; the hub consults it.
    static inline bool clickDownOnDrawArea = false;

    SpriteAsset arrowSprite;
    // Cursor picture over the drawing area for the current tool and content (set in code).
    SpriteAsset currentCursorSprite;
    Engine::Ref<Tool> currentTool;
    // Every tool of the scene, collected at start.
    std::vector<Engine::Ref<Tool>> tools;
    Engine::Ref<ToolScriptContent> currentToolContent;
    Engine::Ref<ThicknessSize> currentThickness;
    std::vector<Engine::Ref<Engine::UI::Image>> thicknessSizeImages;
    // The scene's UI event hub, stored when the manager is created.
    static inline Engine::Ref<UIScriptEvents> uiEvents;
    // Turns presses into drawing positions (strokes, fills, stamps).
    Engine::Ref<Engine::Camera> drawCamera;
    // Shows the cursor magnifier's picture; hidden except while a stroke is drawn.
    Engine::Ref<Engine::UI::RawImage> CursorZoomOutput;

    // --- Life cycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    // The scene ends: hides the counter, the pictures and the drawing states (they outlive it).
    void OnDestroy() override;

    // --- Input and cursor ---
    void HandleInput();
    // The pointer (mouse, or the first touch on a mobile platform) in world units, z = 0.
    Engine::Vector3 GetCurrentPlatformClickPosition(const Engine::Camera* camera) const;
    void DrawCursor(const Engine::Vector3& position);
    void UseLineFeature();
    void UseStampFeature();
    void UseFillFeature();
    void SetCursorDefaultSize();
    void SetCursorClickSize();
    void SetCursorSprite(const SpriteAsset& sprite);
    void ChangeCursorToArrow();
    void ChangeCursorToCurrentSprite();

    // --- Feature handlers (each forwards to the feature on this object, if there is one) ---
    void LineFeatureOnClickBegan();
    void LineFeatureOnClickReleased();
    void FillFeatureOnClickBegan();
    void FillFeatureOnClickReleased();
    void StampFeatureOnClickBegan();
    void StampFeatureOnClickReleased();

    // --- Tools, tool contents and thickness ---
    void ChangeThicknessSizeColor();
    void InstantiateToolsContents();
    void LoadCurrentToolContents();
    void SelectToolContent(ToolScriptContent* content);
    void HideToolContents(Tool* tool);
    void ShowToolContents(Tool* tool);

    // --- Pictures and their drawing states ---
    void InstantiateDrawingContents();
    void SetShapeOrder();
    void SetShapeOrderColor();
    void LoadCurrentShape();
    void NextShape();
    void PreviousShape();

    // --- Clearing ---
    // The current picture back to white, with no strokes, stamps or history.
    void CleanCurrentShapeScreen();
    // Every picture of the catalogue, the hidden ones too.
    void CleanShapes();

    // Read-only views of private state, for checks from outside.
    int GetLinesCount() const { return linesCount; }
    Engine::Vector3 GetCursorDefaultSize() const { return cursorDefaultSize; }
    Engine::Vector3 GetCursorClickSize() const { return cursorClickSize; }

    // The primary pointer of this frame (taken again when asked outside this frame's step).
    const PointerSample& GetPointerSample();
    // The behaviour on this object that serves `feature`, or null.
    DrawingFeature* FindFeature(ToolFeature feature) const;

  private:
    PointerSample SamplePointer() const;
    void DispatchTap(void (GameScriptManager::*onPress)());
    // Makes every non-cursor tool show its content number `index` as its icon.
    void ShowToolIconsAt(int index);
    void CleanShape(int index);

    int linesCount = 0;
    PointerSample pointer;
    Engine::Vector3 cursorDefaultSize;
    Engine::Vector3 cursorClickSize;
};

} // namespace Korvane::Crellune::Logic
