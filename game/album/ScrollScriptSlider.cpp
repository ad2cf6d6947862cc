/*
 * Drives the album's paging: Init collects and orders pages and pointers, then arrows, drags and
 * keys change `currentGroupIndex` and end in GoToCurrentGroup. That method refreshes the buttons,
 * label and pointer, computes a target position and sets `isLerping`. Update then calls
 * SnapToGroup each frame, moving the content towards the target until it is close enough. Pages
 * and pointers must exist before Init, since they are collected only there.
 */
#include "game/album/ScrollScriptSlider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/album/GroupScript.h"
#include "game/album/PointerScript.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {

// Without a main camera the aspect is 0, so a camera that appears later counts as a change and
// makes Update recompute the grids.
float MainAspect() {
    Camera* camera = Camera::main();
    return camera ? camera->aspect() : 0;
}

// Found by tag, then ordered by page index (names sort wrongly from page 100 on); objects
// without a page keep their name order after the rest.
std::vector<Ref<GameObject>> CollectByPage(const std::string& tag, int (*pageOf)(const GameObject*)) {
    std::vector<GameObject*> found = Utility::CommonScript::FindSceneObjectsOfTag(tag);
    std::stable_sort(found.begin(), found.end(), [pageOf](const GameObject* a, const GameObject* b) {
        const int pa = pageOf(a), pb = pageOf(b);
        // A numbered object sorts before an unnumbered one, and two unnumbered ones compare as
        // equal, so the stable sort keeps their order. Comparing the raw -1 would put them first.
        if (pa < 0 || pb < 0) return pa >= 0 && pb < 0;
        return pa < pb;
    });
    return {found.begin(), found.end()};
}

} // namespace

int ScrollScriptSlider::PageIndexOf(const GameObject* object) {
    if (!object) return -1;
    if (const auto* group = object->GetComponent<GroupScript>()) return group->Index;
    // A pointer has no number of its own and borrows that of its page; a pointer whose page is
    // gone counts as unnumbered.
    if (const auto* pointer = object->GetComponent<PointerScript>())
        if (const GroupScript* group = pointer->group.Get()) return group->Index;
    return -1;
}

int ScrollScriptSlider::ClampPage(int index) const {
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (groups.empty()) return 0;
    return std::clamp(index, 0, PageCount() - 1);
}

void ScrollScriptSlider::Init() {
    pointers = CollectByPage("Pointer", &PageIndexOf);
    groups = CollectByPage("Group", &PageIndexOf);
    scrollRect = GetComponent<UI::ScrollRect>();
    layoutRect = GetComponent<UI::RectTransform>();
    initialAspectRatio = MainAspect();
    CalculateGridLayoutsValues();
    isLerping = true;
    if (groups.empty()) Debug::LogWarning("No groups found");
    // Run before GoToCurrentGroup because it forces the canvases to update, so the page positions
    // measured there reflect the grid sizes just set.
    SnapToGroup();
    GoToCurrentGroup();
    // Replaces the `lerpSpeed` that GoToCurrentGroup has just stored. At 1/60 s a frame, 256 / 60
    // is about 4.3, clamped to 1, so the opening page is reached in one step instead of sliding
    // in.
    tempLerpSpeed = 256;
}

// Cell sizes and gaps are fractions of the current rectangles, so they go stale when those resize:
// a view 800 wide with a width ratio of 0.5 gets cells 400 wide.
void ScrollScriptSlider::CalculateGridLayoutsValues() {
    if (UI::GridLayoutGroup* grid = groupsGridLayout.Get(); grid && layoutRect) {
        const Vector2 size = layoutRect->size();
        grid->spacing = {size.x * groupSpacingRatio, 0};
        grid->cellSize = {size.x * groupWidthRatio, size.y * groupHeightRatio};
    }
    if (UI::GridLayoutGroup* grid = pointersGridLayout.Get())
        if (auto* rect = grid->GetComponent<UI::RectTransform>()) {
            const Vector2 size = rect->size();
            grid->spacing = {size.x * pointersSpacingRatio, 0};
            grid->cellSize = {size.x * pointersWidthRatio, size.y * pointersHeightRatio};
        }
}

void ScrollScriptSlider::Update() {
    const float aspect = MainAspect();
    if (aspect != initialAspectRatio) {
        CalculateGridLayoutsValues();
        initialAspectRatio = aspect;
    }
    if (isLerping) SnapToGroup();
    HandleInput();
}

void ScrollScriptSlider::HandleInput() {
    if (Input::GetKeyDown(KeyCode::RightArrow))
        NextGroup();
    else if (Input::GetKeyDown(KeyCode::LeftArrow))
        PreviousGroup();
}

void ScrollScriptSlider::SnapToGroup() {
    if (groups.empty()) return;
    UI::Canvas::ForceUpdateCanvases();
    // The fraction of the remaining gap covered this frame: a speed of 6 at 1/60 s gives 0.1, so
    // the slide slows as it nears the target. Clamping prevents overshoot on a long frame.
    const float t = Mathf::Clamp01(tempLerpSpeed * Time::smoothDeltaTime());
    tempAnchoredPostion.x = Mathf::Lerp(tempAnchoredPostion.x, groupAnchoredPosition.x, t);
    tempAnchoredPostion.y = 0;
    if (UI::RectTransform* content = scrollContent.Get())
        content->SetAnchoredPosition({tempAnchoredPostion.x, 0});
    const Vector2 at{tempAnchoredPostion.x, 0};
    const Vector2 target{groupAnchoredPosition.x, groupAnchoredPosition.y};
    if (Vector2::Distance(at, target) <= kSnapDistance) isLerping = false;
}

// Every page change ends here, with the index already chosen and the old pointer already dimmed.
// Calling it with an unchanged index slides the content back to the current page.
void ScrollScriptSlider::GoToCurrentGroup() {
    if (groups.empty()) return;
    tempLerpSpeed = lerpSpeed;
    currentGroupIndex = ClampPage(currentGroupIndex);
    DisableFarGroups(currentGroupIndex);

    const int pages = PageCount();
    if (pages > 1) {
        if (currentGroupIndex == 0) {
            DisablePreviousButton();
            EnableNextButton();
        } else if (currentGroupIndex == pages - 1) {
            DisableNextButton();
            EnablePreviousButton();
        } else {
            EnableNextButton();
            EnablePreviousButton();
        }
    } else {
        // A single page has nowhere to go, so both buttons are disabled.
        DisableNextButton();
        DisablePreviousButton();
    }
    if (UI::Text* text = currentGroupText.Get())
        text->text = std::to_string(currentGroupIndex + 1) + "/" + std::to_string(pages);
    // Leftover drag velocity would otherwise keep moving the content against the slide.
    if (UI::ScrollRect* scroll = scrollRect.Get()) scroll->StopMovement();

    GameObject* page = groups[static_cast<size_t>(currentGroupIndex)].Get();
    if (page) CalcualteGroupAnchoredPosition(page->GetComponent<UI::RectTransform>());
    if (UI::RectTransform* content = scrollContent.Get()) {
        // The slide starts from where a drag left the content, not from where the last slide
        // ended.
        const Vector2 now = content->anchoredPosition();
        tempAnchoredPostion = {now.x, now.y, 0};
    }
    EnableCurrentPointer();
    isLerping = true;

    // Sent last, so the receiver finds the index, label and target already updated.
    if (GameObject* holder = callBackHolder.Get(); holder && !changeGroupCallBack.empty())
        holder->SendMessage(changeGroupCallBack, currentGroupIndex);
}

void ScrollScriptSlider::CalcualteGroupAnchoredPosition(UI::RectTransform* group) {
    UI::RectTransform* content = scrollContent.Get();
    if (!group || !content) return;
    const Vector3 c = transform()->InverseTransformPoint(content->transform()->position());
    const Vector3 g = transform()->InverseTransformPoint(group->transform()->position());
    const float width = layoutRect ? layoutRect->size().x : 0;
    // While pages move with the content, c - g is the same at any scroll position, so the target
    // can be measured mid-slide. With c.x = -400, g.x = 600 and a width of 800, the target x is
    // -400 - 600 + 400 = -600.
    groupAnchoredPosition = {c.x - g.x + width * 0.5f, c.y - g.y, 0};
}

void ScrollScriptSlider::NextGroup() {
    if (groups.empty()) return;
    if (currentGroupIndex + 1 < PageCount()) {
        // Dimmed before the index moves, because the pointer is looked up by the current index;
        // afterwards the wrong one would be dimmed.
        DisableCurrentPointer();
        currentGroupIndex += 1;
    } else if (loop) {
        DisableCurrentPointer();
        currentGroupIndex = 0;
    }
    GoToCurrentGroup();
}

void ScrollScriptSlider::PreviousGroup() {
    if (groups.empty()) return;
    if (currentGroupIndex - 1 >= 0) {
        DisableCurrentPointer();
        currentGroupIndex -= 1;
    } else if (loop) {
        DisableCurrentPointer();
        currentGroupIndex = PageCount() - 1;
    }
    GoToCurrentGroup();
}

// A fast release turns one page in the direction of the fling, leftward motion meaning the next
// page; a slower one settles on the page nearest the centre.
void ScrollScriptSlider::OnDragEnd() {
    if (groups.empty()) return;
    const float vx = scrollRect ? scrollRect->velocity().x : 0;
    if (vx < -kFlingSpeed) {
        NextGroup();
        return;
    }
    if (vx > kFlingSpeed) {
        PreviousGroup();
        return;
    }
    // The first page is the fallback when no live page is found; if it is gone too, PageIndexOf
    // gives -1, which ClampPage turns into 0.
    GameObject* chosen = groups.front().Get();
    float best = std::numeric_limits<float>::infinity();
    const float centre = transform()->position().x;
    for (const Ref<GameObject>& page : groups) {
        GameObject* p = page.Get();
        if (!p) continue;
        const float d = std::fabs(p->transform()->position().x - centre);
        if (d < best) {
            chosen = p;
            best = d;
        }
    }
    DisableCurrentPointer();
    // The page's own `Index` is used as a position in `groups`, which relies on pages being
    // numbered from 0 without gaps.
    currentGroupIndex = ClampPage(PageIndexOf(chosen));
    GoToCurrentGroup();
}

void ScrollScriptSlider::DisableFarGroups(int groupIndex) {
    if (groupIndex < 0 || groupIndex >= PageCount()) return;
    for (int j = 0; j < PageCount(); ++j) {
        GameObject* page = groups[static_cast<size_t>(j)].Get();
        // Neighbours stay enabled so that they show while being dragged into view: with page 3
        // current, pages 2, 3 and 4 keep their children.
        if (std::abs(j - groupIndex) <= 1)
            Utility::CommonScript::EnableChildern(page);
        else
            Utility::CommonScript::DisableChildern(page);
    }
}

void ScrollScriptSlider::SetCurrentPointer(bool on) {
    // There may be fewer pointers than pages; a page without one is skipped.
    if (currentGroupIndex < 0 || currentGroupIndex >= static_cast<int>(pointers.size())) return;
    GameObject* pointer = pointers[static_cast<size_t>(currentGroupIndex)].Get();
    UI::Image* image = pointer ? pointer->GetComponent<UI::Image>() : nullptr;
    if (!image) return;
    image->color.a = on ? 1.0f : 0.3f;
    image->sprite = on ? pointerEnabled : pointerDisabled;
}

void ScrollScriptSlider::SetInteractable(GameObject* object, bool value) {
    if (!object) return;
    if (auto* button = object->GetComponent<UI::Button>()) button->interactable = value;
}

} // namespace Korvane::Crellune::Logic
