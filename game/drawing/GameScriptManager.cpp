/*
 * Drives the drawing scene: samples the pointer once a frame, moves the cursor, and passes presses
 * to whichever feature on the same object serves the current tool. Awake prepares the drawing
 * states, then Start sets the cursor sizes, tools and picture that Update relies on. The static
 * gate `interactable` decides whether a frame goes further than moving the cursor. HandleInput may
 * close it, but Update does not test it again before dispatching, so the feature still gets that
 * frame's sample.
 */
#include "game/drawing/GameScriptManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsFacility.h"
#include "game/drawing/DrawingFeature.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/Tool.h"
#include "game/shell/UIScriptEvents.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// A null object or one without a sprite renderer is skipped, so callers can pass the result of a
// failed lookup straight in.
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
    // Must come before LoadCurrentShape in Start, which shows the current picture's state. States
    // still alive from an earlier visit are kept, not rebuilt.
    InstantiateDrawingContents();
}

void GameScriptManager::Start() {
    Utility::AdsFacility& ads = Utility::AdsFacility::Instance();
    ads.Initialize();
    ads.HideBanner();

    tools.clear();
    for (Tool* tool : FindObjectsOfType<Tool>())
        tools.emplace_back(tool);

    // Both sizes derive from the authored scale, so this has to run before anything resizes the
    // cursor. For example, a scale of 0.6 gives a click size of 0.5.
    if (GameObject* c = cursor.Get()) {
        cursorDefaultSize = c->transform()->localScale;
        cursorClickSize = cursorDefaultSize / 1.2f;
    }

    // The two gates are static and outlive the manager, so a value left by an earlier visit is
    // cleared here.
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

    // Follows the loading of the tool contents because it colours the picture counter from
    // currentToolContent.
    LoadCurrentShape();

    // OnDestroy hides the counter when the scene ends, so each visit has to show it again.
    if (UI::Text* counter = ShapesCanvas::shapeOrder.Get()) counter->gameObject()->SetActive(true);
    if (UI::RawImage* zoom = CursorZoomOutput.Get()) zoom->gameObject()->SetActive(false);
}

void GameScriptManager::Update() {
    pointer = SamplePointer();
    // The cursor follows the pointer even while the gate is closed. It is placed through the main
    // camera, whereas the sample's world point comes from drawCamera, so the two positions need
    // not agree.
    DrawCursor(GetCurrentPlatformClickPosition(Camera::main()));

    if (!interactable || WebScriptPrint::isRunning || !currentTool) {
        // A release kept from the feature (a snapshot was running) still closes the gate; left
        // open, it would hand the next press anywhere (a button, a colour) to the feature.
        if (Input::GetMouseButtonUp(0)) interactable = false;
        return;
    }

    // Picture keys are handled before the dispatch, so a press in the same frame as an arrow key
    // reaches the feature with the new picture already selected.
    HandleInput();

    // Runs even when HandleInput has just closed the gate: the release still reaches the feature.
    Tool* tool = currentTool.Get();
    if (!tool) return;
    switch (tool->feature) {
    case ToolFeature::Line:
        UseLineFeature();
        break;
    case ToolFeature::Stamp:
        UseStampFeature();
        break;
    case ToolFeature::Fill:
        UseFillFeature();
        break;
    case ToolFeature::Hand:
        break;
    }
}

PointerSample GameScriptManager::SamplePointer() const {
    PointerSample sample;
    sample.frame = Time::frameCount();
    sample.mobile = Input::isMobilePlatform();
    if (!sample.mobile) {
        const Vector3 mouse = Input::mousePosition();
        sample.screenPoint = {mouse.x, mouse.y, 0};
        // The press and release edges are tested before the held state, so a frame with an edge is
        // not reported as Held even if the button also reads as down.
        if (Input::GetMouseButtonDown(0))
            sample.phase = PointerPhase::Began;
        else if (Input::GetMouseButtonUp(0))
            sample.phase = PointerPhase::Ended;
        else if (Input::GetMouseButton(0))
            sample.phase = PointerPhase::Held;
    } else {
        // Only the first touch gives the position and phase, but the count is kept because
        // UseLineFeature treats two fingers differently from one.
        sample.touchCount = Input::touchCount();
        if (sample.touchCount > 0) {
            const Touch first = Input::GetTouch(0);
            sample.screenPoint = {first.position.x, first.position.y, 0};
            switch (first.phase) {
            case TouchPhase::Began:
                sample.phase = PointerPhase::Began;
                break;
            case TouchPhase::Ended:
                sample.phase = PointerPhase::Ended;
                break;
            // A cancelled touch is neither a press nor a release.
            case TouchPhase::Canceled:
                sample.phase = PointerPhase::None;
                break;
            default:
                sample.phase = PointerPhase::Held;
                break;
            }
        }
    }
    // Without a drawing camera hasWorldPoint is not set here, so a reader must test it before
    // using worldPoint. The depth is flattened to z = 0.
    if (const Camera* camera = drawCamera.Get()) {
        const Vector3 world = camera->ScreenToWorldPoint(sample.screenPoint);
        sample.worldPoint = {world.x, world.y, 0};
        sample.hasWorldPoint = true;
    }
    return sample;
}

const PointerSample& GameScriptManager::GetPointerSample() {
    // The frame number tells whether the stored sample is stale: a handler called in frame 42
    // before Update finds 41 stored and samples anew, and further calls in that frame reuse the
    // result.
    if (pointer.frame != Time::frameCount()) pointer = SamplePointer();
    return pointer;
}

DrawingFeature* GameScriptManager::FindFeature(ToolFeature feature) const {
    // The first behaviour that reports the wanted feature wins, so a second one serving the same
    // feature would get nothing.
    for (DrawingFeature* candidate : gameObject()->GetComponents<DrawingFeature>())
        if (candidate->Feature() == feature) return candidate;
    return nullptr;
}

void GameScriptManager::HandleInput() {
    if (!Input::isMobilePlatform()) {
        // When both arrows go down in one frame, only the step to the next picture is taken.
        if (Input::GetKeyDown(KeyCode::RightArrow))
            NextShape();
        else if (Input::GetKeyDown(KeyCode::LeftArrow))
            PreviousShape();
    }
    // On touch devices the platform reports the end of the first touch as this release.
    if (Input::GetMouseButtonUp(0)) interactable = false;
}

Vector3 GameScriptManager::GetCurrentPlatformClickPosition(const Camera* camera) const {
    // With no touch down the screen point stays at (0, 0), which is still converted through the
    // camera; the world origin is returned only when there is no camera.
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
    const PointerSample& sample = GetPointerSample();
    DrawingFeature* line = FindFeature(ToolFeature::Line);
    if (sample.mobile) {
        if (sample.touchCount == 1) {
            if (sample.phase == PointerPhase::Began)
                LineFeatureOnClickBegan();
            else if (sample.phase == PointerPhase::Ended)
                LineFeatureOnClickReleased();
        } else if (line) {
            // A second finger (or none) ends adding points; the stroke stays as drawn.
            line->OnPointerLost(*this);
        }
    } else {
        if (sample.phase == PointerPhase::Began)
            LineFeatureOnClickBegan();
        else if (sample.phase == PointerPhase::Ended)
            LineFeatureOnClickReleased();
    }
    // Comes last so the feature has already handled this frame's press, release or loss when it
    // gets the sample. It runs in all three cases, even right after OnPointerLost.
    if (line) line->OnPointer(*this, sample);
}

void GameScriptManager::UseStampFeature() {
    // Passing the public handler keeps a tap on the same route as a direct call to it.
    DispatchTap(&GameScriptManager::StampFeatureOnClickBegan);
}

void GameScriptManager::UseFillFeature() {
    DispatchTap(&GameScriptManager::FillFeatureOnClickBegan);
}

// A tap tool acts on the press of the primary pointer (the first touch, however many are down);
// its release only restores the cursor.
void GameScriptManager::DispatchTap(void (GameScriptManager::*onPress)()) {
    const PointerSample& sample = GetPointerSample();
    if (sample.phase == PointerPhase::Began)
        (this->*onPress)();
    else if (sample.phase == PointerPhase::Ended)
        SetCursorDefaultSize();
}

void GameScriptManager::SetCursorDefaultSize() {
    if (GameObject* c = cursor.Get()) c->transform()->localScale = cursorDefaultSize;
}

void GameScriptManager::SetCursorClickSize() {
    if (GameObject* c = cursor.Get()) c->transform()->localScale = cursorClickSize;
}

void GameScriptManager::SetCursorSprite(const SpriteAsset& sprite) {
    // Changes the cursor alone; its shadow keeps the old sprite, unlike in the two methods below,
    // which set both.
    SetSprite(cursor.Get(), sprite);
}

void GameScriptManager::ChangeCursorToArrow() {
    GameObject* c = cursor.Get();
    if (!c) return;
    SetSprite(c, arrowSprite);
    SetSprite(ShadowOf(c), arrowSprite);
    Vector3 euler = c->transform()->rotation().EulerAngles();
    // Only the z angle is forced, to 300 degrees; x and y carry over from the current rotation.
    c->transform()->localRotation = Quaternion::Euler(euler.x, euler.y, 300);
}

void GameScriptManager::ChangeCursorToCurrentSprite() {
    Tool* tool = currentTool.Get();
    GameObject* c = cursor.Get();
    // Without a tool there is no rotation to apply, so the cursor keeps its present look.
    if (!tool || !c) return;
    SetSprite(c, currentCursorSprite);
    SetSprite(ShadowOf(c), currentCursorSprite);
    c->transform()->localRotation = Quaternion::Euler(0, 0, tool->cursorRotation);
}

void GameScriptManager::LineFeatureOnClickBegan() {
    DrawingFeature* feature = FindFeature(ToolFeature::Line);
    if (!feature) return;
    feature->OnClickBegan(*this, GetPointerSample());
    // Asked after the press, so a press that started no stroke is not counted. Start and the
    // clearing of a picture put the count back to zero.
    if (feature->IsDrawing()) ++linesCount;
}

void GameScriptManager::LineFeatureOnClickReleased() {
    if (DrawingFeature* feature = FindFeature(ToolFeature::Line))
        feature->OnClickReleased(*this, GetPointerSample());
}

void GameScriptManager::FillFeatureOnClickBegan() {
    if (DrawingFeature* feature = FindFeature(ToolFeature::Fill))
        feature->OnClickBegan(*this, GetPointerSample());
}

void GameScriptManager::FillFeatureOnClickReleased() {
    if (DrawingFeature* feature = FindFeature(ToolFeature::Fill))
        feature->OnClickReleased(*this, GetPointerSample());
}

void GameScriptManager::StampFeatureOnClickBegan() {
    // The sample comes from GetPointerSample rather than the stored field, so a call from outside
    // Update still gets this frame's pointer.
    if (DrawingFeature* feature = FindFeature(ToolFeature::Stamp))
        feature->OnClickBegan(*this, GetPointerSample());
}

void GameScriptManager::StampFeatureOnClickReleased() {
    if (DrawingFeature* feature = FindFeature(ToolFeature::Stamp))
        feature->OnClickReleased(*this, GetPointerSample());
}

} // namespace Korvane::Crellune::Logic
