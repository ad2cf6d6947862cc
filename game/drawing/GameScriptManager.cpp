#include "game/drawing/GameScriptManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsFacility.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/Tool.h"
#include "game/features/LineScript.h"
#include "game/shell/UIScriptEvents.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
void SetSprite(GameObject* object, const SpriteAsset& sprite) {
    if (!object) return;
    if (auto* renderer = object->GetComponent<SpriteRenderer>()) renderer->sprite = sprite;
}
GameObject* ShadowOf(GameObject* cursorObject) {
    Transform* shadow = cursorObject ? cursorObject->transform()->Find("Shadow") : nullptr;
    return shadow ? shadow->gameObject() : nullptr;
}
} // namespace

void GameScriptManager::Awake() {
    uiEvents = FindObjectOfType<UIScriptEvents>();
    InstantiateDrawingContents();
}

void GameScriptManager::Start() {
    Utility::AdsFacility& ads = Utility::AdsFacility::Instance();
    ads.Initialize();
    ads.HideBanner();

    tools.clear();
    for (Tool* tool : FindObjectsOfType<Tool>()) tools.emplace_back(tool);

    if (GameObject* c = cursor.Get()) {
        cursorDefaultSize = c->transform()->localScale;
        cursorClickSize = cursorDefaultSize / 1.2f;
    }

    interactable = false;
    clickDownOnDrawArea = false;
    linesCount = 0;

    ChangeCursorToArrow();

    if (Tool* tool = currentTool.Get()) {
        tool->EnableSelection();
        ShowToolIconsAt(tool->selectedContentIndex);
    }

    InstantiateToolsContents();
    LoadCurrentToolContents();

    LoadCurrentShape();

    if (UI::Text* counter = ShapesCanvas::shapeOrder.Get()) counter->gameObject()->SetActive(true);
    if (UI::RawImage* zoom = CursorZoomOutput.Get()) zoom->gameObject()->SetActive(false);
}

void GameScriptManager::Update() {
    DrawCursor(GetCurrentPlatformClickPosition(Camera::main()));

    if (!interactable || WebScriptPrint::isRunning || !currentTool) return;

    HandleInput();

    // Runs even when HandleInput has just closed the gate: the release still reaches the feature.
    Tool* tool = currentTool.Get();
    if (!tool) return;
    switch (tool->feature) {
    case ToolFeature::Line: UseLineFeature(); break;
    case ToolFeature::Stamp: UseStampFeature(); break;
    case ToolFeature::Fill: UseFillFeature(); break;
    case ToolFeature::Hand: break;
    }
}

void GameScriptManager::HandleInput() {
    if (!Input::isMobilePlatform()) {
        if (Input::GetKeyDown(KeyCode::RightArrow))
            NextShape();
        else if (Input::GetKeyDown(KeyCode::LeftArrow))
            PreviousShape();
    }
    // On touch devices the platform reports the end of the first touch as this release.
    if (Input::GetMouseButtonUp(0)) interactable = false;
}

Vector3 GameScriptManager::GetCurrentPlatformClickPosition(const Camera* camera) const {
    Vector3 screenPoint{0, 0, 0};
    if (!Input::isMobilePlatform()) {
        Vector3 mouse = Input::mousePosition();
        screenPoint = {mouse.x, mouse.y, 0};
    } else if (Input::touchCount() > 0) {
        Touch first = Input::GetTouch(0);
        screenPoint = {first.position.x, first.position.y, 0};
    }
    if (!camera) return {0, 0, 0};
    Vector3 world = camera->ScreenToWorldPoint(screenPoint);
    return {world.x, world.y, 0};
}

void GameScriptManager::DrawCursor(const Vector3& position) {
    if (GameObject* c = cursor.Get()) c->transform()->SetPosition(position);
}

void GameScriptManager::UseLineFeature() {
    if (Input::isMobilePlatform()) {
        if (Input::touchCount() == 1) {
            Touch first = Input::GetTouch(0);
            if (first.phase == TouchPhase::Began)
                LineFeatureOnClickBegan();
            else if (first.phase == TouchPhase::Ended)
                LineFeatureOnClickReleased();
        } else {
            // A second finger (or none) ends adding points; the stroke stays as drawn.
            currentLine.Reset();
        }
    } else {
        if (Input::GetMouseButtonDown(0))
            LineFeatureOnClickBegan();
        else if (Input::GetMouseButtonUp(0))
            LineFeatureOnClickReleased();
    }
    if (LineScript* line = currentLine.Get()) line->AddPoint(GetCurrentPlatformClickPosition(drawCamera.Get()));
}

void GameScriptManager::UseStampFeature() { DispatchTap(&GameScriptManager::StampFeatureOnClickBegan); }

void GameScriptManager::UseFillFeature() { DispatchTap(&GameScriptManager::FillFeatureOnClickBegan); }

// A tap tool acts on the press of the primary pointer; its release only restores the cursor.
void GameScriptManager::DispatchTap(void (GameScriptManager::*onPress)()) {
    if (Input::isMobilePlatform()) {
        if (Input::touchCount() > 0) {
            Touch first = Input::GetTouch(0);
            if (first.phase == TouchPhase::Began)
                (this->*onPress)();
            else if (first.phase == TouchPhase::Ended)
                SetCursorDefaultSize();
        }
    } else {
        if (Input::GetMouseButtonDown(0))
            (this->*onPress)();
        else if (Input::GetMouseButtonUp(0))
            SetCursorDefaultSize();
    }
}

void GameScriptManager::SetCursorDefaultSize() {
    if (GameObject* c = cursor.Get()) c->transform()->localScale = cursorDefaultSize;
}

void GameScriptManager::SetCursorClickSize() {
    if (GameObject* c = cursor.Get()) c->transform()->localScale = cursorClickSize;
}

void GameScriptManager::SetCursorSprite(const SpriteAsset& sprite) { SetSprite(cursor.Get(), sprite); }

void GameScriptManager::ChangeCursorToArrow() {
    GameObject* c = cursor.Get();
    if (!c) return;
    SetSprite(c, arrowSprite);
    SetSprite(ShadowOf(c), arrowSprite);
    Vector3 euler = c->transform()->rotation().EulerAngles();
    c->transform()->localRotation = Quaternion::Euler(euler.x, euler.y, 300);
}

void GameScriptManager::ChangeCursorToCurrentSprite() {
    Tool* tool = currentTool.Get();
    GameObject* c = cursor.Get();
    if (!tool || !c) return;
    SetSprite(c, currentCursorSprite);
    SetSprite(ShadowOf(c), currentCursorSprite);
    c->transform()->localRotation = Quaternion::Euler(0, 0, tool->cursorRotation);
}

// Strokes and stamps are not drawn yet: their presses do nothing so far.
void GameScriptManager::LineFeatureOnClickBegan() {}
void GameScriptManager::LineFeatureOnClickReleased() {}
void GameScriptManager::StampFeatureOnClickBegan() {}
void GameScriptManager::StampFeatureOnClickReleased() { SetCursorDefaultSize(); }

LineScript* GameScriptManager::GetCurrentLine() const { return currentLine.Get(); }

} // namespace Korvane::Crellune::Logic
