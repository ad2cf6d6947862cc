/*
 * Turns clicks and pointer events of the interface into calls on the behaviours of the running
 * scene. Targets are mostly looked up again on each call, so a handler does not hold on to an
 * object from an earlier scene. The draw-area handlers record where the pointer is and whether a
 * press is held, and the handlers that close the drawing gate for a dialog or a control take that
 * press into account. Picking an album item stores the choice first and then loads the drawing
 * scene.
 */
#include "game/shell/UIScriptEvents.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/album/GroupScript.h"
#include "game/album/OstrelTableShape.h"
#include "game/album/PointerScript.h"
#include "game/album/ScrollScriptSlider.h"
#include "game/album/ShapesManager.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/history/History.h"
#include "game/shell/ConfirmScriptDialog.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// Searches on each call and gives null when there is no game manager, so callers have to check.
GameScriptManager* Manager() { return FindObjectOfType<GameScriptManager>(); }
} // namespace

void UIScriptEvents::ToolClickEvent(Tool* tool) {
    if (!tool) return;
    GameScriptManager* s = Manager();
    if (!s) return;
    // A tool can also serve as its own content; it is then made current before any entry of its
    // list is selected.
    if (tool->useAsToolContent)
        if (auto* own = tool->GetComponent<ToolScriptContent>()) s->currentToolContent = own;
    if (tool->useAsCursor) s->currentCursorSprite = tool->GetIconSprite();
    Tool* previous = s->currentTool.Get();
    // The old tool is deselected before the new one is selected, so clicking the current tool
    // again leaves it selected.
    if (previous) previous->DisableSelection();
    tool->EnableSelection();
    // This gets the old tool, or null if there was none, while currentTool has not yet been
    // replaced.
    s->HideToolContents(previous);
    s->currentTool = tool;
    s->LoadCurrentToolContents();
    int k = tool->selectedContentIndex;
    // The index is checked against the list: with three contents, 0 to 2 select an entry, while -1
    // or 3 selects nothing here.
    if (!tool->contents.empty() && k >= 0 && k < static_cast<int>(tool->contents.size())) {
        if (Transform* entry = tool->contents[k].Get())
            s->SelectToolContent(entry->GetComponent<ToolScriptContent>());
    }
    // Set on each tool change, so switching from the hand to another tool also clears the flag.
    CameraScriptDrag::isRunning = tool->feature == ToolFeature::Hand;
}

void UIScriptEvents::ResetZoom() { CameraScriptZoom::ResetZoom(); }

void UIScriptEvents::ToolContentClickEvent(ToolScriptContent* content) {
    if (!content) return;
    if (GameScriptManager* s = Manager()) s->SelectToolContent(content);
}

void UIScriptEvents::ThicknessSizeEvent(ThicknessSize* thicknessSize) {
    if (!thicknessSize) return;
    GameScriptManager* s = Manager();
    // A thickness is accepted only while a line tool is current; otherwise the earlier choice
    // stays.
    if (!s || !s->currentTool || s->currentTool->feature != ToolFeature::Line) return;
    // The choice is stored first, so the recolouring runs with the new size already current.
    s->currentThickness = thicknessSize;
    s->ChangeThicknessSizeColor();
}

void UIScriptEvents::UndoClickEvent() {
    if (History* history = FindObjectOfType<History>()) history->UnDo();
}

void UIScriptEvents::RedoClickEvent() {
    History* history = FindObjectOfType<History>();
    if (!history) return;
    // The gate closes before the redo and is not reopened here; that is left to the other
    // handlers.
    GameScriptManager::interactable = false;
    history->Redo();
}

void UIScriptEvents::NextButtonClickEvent() {
    if (GameScriptManager* s = Manager()) s->NextShape();
}

void UIScriptEvents::PreviousButtonClickEvent() {
    if (GameScriptManager* s = Manager()) s->PreviousShape();
}

void UIScriptEvents::PrintClickEvent() {
    if (WebScriptPrint* print = FindObjectOfType<WebScriptPrint>()) print->PrintScreen();
}

void UIScriptEvents::OnPointerEnterDrawArea() { GameScriptManager::pointerInDrawArea = true; }
void UIScriptEvents::OnPointerExitDrawArea() { GameScriptManager::pointerInDrawArea = false; }
void UIScriptEvents::OnDrawAreaClickDown() { GameScriptManager::clickDownOnDrawArea = true; }
void UIScriptEvents::OnDrawAreaClickUp() { GameScriptManager::clickDownOnDrawArea = false; }
void UIScriptEvents::EnableGameManager() { GameScriptManager::interactable = true; }

void UIScriptEvents::DisableGameManager() {
    // While a press is held the gate stays as it is, so a stroke under way is not stopped from
    // here.
    if (!GameScriptManager::clickDownOnDrawArea) GameScriptManager::interactable = false;
}

void UIScriptEvents::ChangeCursorToArrow() {
    if (GameScriptManager* s = Manager()) s->ChangeCursorToArrow();
}

void UIScriptEvents::ChangeCursorToCurrentSprite() {
    if (GameScriptManager* s = Manager()) s->ChangeCursorToCurrentSprite();
}

void UIScriptEvents::ShowTrashConfirmDialog() {
    // Same rule as in DisableGameManager: a held press leaves the gate alone.
    if (!GameScriptManager::clickDownOnDrawArea) GameScriptManager::interactable = false;
    GameObject* dialog = GameObject::Find("TrashConfirmDialog");
    if (!dialog) return;
    if (auto* confirm = dialog->GetComponent<ConfirmScriptDialog>()) confirm->Show();
}

void UIScriptEvents::TrashConfirmDialogEvent(GameObject* value) {
    if (!value || !value->IsAlive()) return;
    // Answers are told apart by object name, so renaming a button in the scene changes what it
    // does. Other names clear nothing but still go on to the hiding below.
    if (value->name == "YesButton") {
        Debug::Log("Trash Confirm Dialog : Yes button clicked");
        if (GameScriptManager* s = Manager()) s->CleanCurrentShapeScreen();
    } else if (value->name == "NoButton") {
        Debug::Log("Trash Confirm Dialog : No button clicked");
    }
    // A button outside any dialog hides nothing; the gate is handed back all the same.
    if (auto* dialog = value->GetComponentInParent<ConfirmScriptDialog>()) dialog->Hide();
    // Back to a press held on the drawing area. With none held the gate stays closed: a tap on
    // the answer whose press and release fall in one frame would otherwise reach the drawing
    // under the button in this frame's update.
    GameScriptManager::interactable = GameScriptManager::clickDownOnDrawArea;
}

void UIScriptEvents::AlbumShapeEvent(OstrelTableShape* tableShape) {
    if (!tableShape) return;
    OstrelTableShape::selectedShape = tableShape;
    // The tapped item opens its own picture, also when a page holds several.
    ShapesManager* manager = ShapesManager::instance.Get();
    // Item IDs count from 1 and the manager's pictures from 0, so ID 3 selects index 2. If there
    // is no picture at that index, the last selection stays.
    if (manager && manager->ShapeAt(tableShape->ID - 1)) manager->lastSelectedShape = tableShape->ID - 1;
    LoadGameScene();
}

void UIScriptEvents::PointerButtonEvent(PointerScript* pointer) {
    if (!pointer || !pointer->group) return;
    ScrollScriptSlider* slider = FindObjectOfType<ScrollScriptSlider>();
    if (!slider) return;
    // The pointer is switched off while currentGroupIndex still names the old page; only then does
    // the index change.
    slider->DisableCurrentPointer();
    slider->currentGroupIndex = slider->ClampPage(pointer->group->Index);
    slider->GoToCurrentGroup();
}

void UIScriptEvents::LoadAlbumScene() {
    StartCoroutine(LoadSceneAsync("Album"));
}

void UIScriptEvents::LoadGameScene() {
    StartCoroutine(LoadSceneAsync("Game"));
}

// The name is passed by value so that the coroutine frame owns its text; a reference could outlive
// the caller's string across a suspension.
Routine UIScriptEvents::LoadSceneAsync(std::string sceneName) {
    if (sceneName.empty()) co_return;
    SceneManager::LoadScene(sceneName);
    co_await NextFrame();
}

} // namespace Korvane::Crellune::Logic
