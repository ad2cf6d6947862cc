// ScrollScriptSlider: turns the album's horizontal scroll view into pages.
//
// The pages (tag "Group") lie side by side in `scrollContent`. After a drag the slider picks a
// page, by fling (content speed beyond 350 units a second goes one page on) or else the nearest,
// and glides the content there (linear steps at `lerpSpeed`, 256 for the first glide so the
// start page shows at once; the glide stops within 5 units). It lights the page's pointer
// (tag "Pointer"), sets the next / previous buttons for the ends, shows "k/n", keeps only the
// page and its neighbours' items active, and reports each page change by name to
// `callBackHolder`. The left and right arrow keys turn pages; `loop` wraps at both ends. Page and
// pointer cells follow the slider's size, again whenever the screen's aspect changes.
//
// Pages and pointers are ordered by their page index (GroupScript.Index), so any number of pages
// keeps its order. Page indexes that come in from outside are clamped to the pages there are.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine::UI {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
class Text;
} // namespace Korvane::Engine::UI

namespace Korvane::Crellune::Logic {

class ScrollScriptSlider final : public Engine::Behaviour {
    KORVANE_COMPONENT(ScrollScriptSlider)
public:
    Engine::Ref<Engine::UI::GridLayoutGroup> groupsGridLayout;
    Engine::Ref<Engine::UI::RectTransform> scrollContent;
    Engine::Ref<Engine::UI::GridLayoutGroup> pointersGridLayout;
    Engine::Ref<Engine::GameObject> nextButton;
    Engine::Ref<Engine::GameObject> previousButton;
    Engine::Ref<Engine::UI::Text> currentGroupText;
    std::shared_ptr<Engine::Sprite> pointerEnabled;
    std::shared_ptr<Engine::Sprite> pointerDisabled;
    float lerpSpeed = 8;
    float groupWidthRatio = 1;
    float groupHeightRatio = 1;
    float groupSpacingRatio = 0.3f;
    float pointersWidthRatio = 0.036f;
    float pointersHeightRatio = 1;
    float pointersSpacingRatio = 0.002f;
    bool loop = true;
    std::vector<Engine::Ref<Engine::GameObject>> groups;
    std::vector<Engine::Ref<Engine::GameObject>> pointers;
    Engine::Ref<Engine::GameObject> callBackHolder;
    std::string changeGroupCallBack = "OnChangeGroup";
    int currentGroupIndex = 0;

    // Fling speed (content units per second) beyond which a drag turns the page.
    static constexpr float kFlingSpeed = 350;
    // A glide ends this close to its target.
    static constexpr float kSnapDistance = 5;

    void Start() override { Init(); }
    void Update() override;

    void Init();
    void SnapToGroup();
    void GoToCurrentGroup();
    void NextGroup();
    void PreviousGroup();
    void OnDragBegin() { isLerping = false; }
    void OnDragEnd();
    void CalcualteGroupAnchoredPosition(Engine::UI::RectTransform* group);
    void EnableCurrentPointer() { SetCurrentPointer(true); }
    void DisableCurrentPointer() { SetCurrentPointer(false); }
    void EnableNextButton() { SetInteractable(nextButton.Get(), true); }
    void DisableNextButton() { SetInteractable(nextButton.Get(), false); }
    void EnablePreviousButton() { SetInteractable(previousButton.Get(), true); }
    void DisablePreviousButton() { SetInteractable(previousButton.Get(), false); }
    void EnableLerping() { isLerping = true; }
    void DisableLerping() { isLerping = false; }

    // Read-only views for checks from outside.
    bool IsLerping() const { return isLerping; }
    float LerpSpeedNow() const { return tempLerpSpeed; }
    Engine::Vector3 Target() const { return groupAnchoredPosition; }
    int PageCount() const { return static_cast<int>(groups.size()); }
    // A page index brought into the pages there are (0 without pages).
    int ClampPage(int index) const;

private:
    void CalculateGridLayoutsValues();
    void HandleInput();
    void DisableFarGroups(int groupIndex);
    void SetCurrentPointer(bool on);
    static void SetInteractable(Engine::GameObject* object, bool value);
    // The page the object stands for (its GroupScript's, or its pointer's page's), or -1.
    static int PageIndexOf(const Engine::GameObject* object);

    Engine::Ref<Engine::UI::ScrollRect> scrollRect;
    Engine::Ref<Engine::UI::RectTransform> layoutRect;
    Engine::Vector3 tempAnchoredPostion;
    Engine::Vector3 groupAnchoredPosition;
    bool isLerping = false;
    float initialAspectRatio = 0;
    float tempLerpSpeed = 0;
};

} // namespace Korvane::Crellune::Logic
