#include "game/shell/UIScriptEvents.h"

#include "engine/scene/World.h"
#include "game/camera/CameraScriptDrag.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/drawing/ThicknessSize.h"
#include "game/history/History.h"
#include "game/snapshot/WebScriptPrint.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
GameScriptManager* Manager() { return FindObjectOfType<GameScriptManager>(); }
} // namespace

void UIScriptEvents::ToolClickEvent(Tool* tool) {
    if (!tool) return;
    GameScriptManager* s = Manager();
    if (!s) return;
    if (tool->useAsToolContent)
        if (auto* own = tool->GetComponent<ToolScriptContent>()) s->currentToolContent = own;
    if (tool->useAsCursor) s->currentCursorSprite = tool->GetIconSprite();
    Tool* previous = s->currentTool.Get();
    if (previous) previous->DisableSelection();
    tool->EnableSelection();
    s->HideToolContents(previous);
    s->currentTool = tool;
    s->LoadCurrentToolContents();
    int k = tool->selectedContentIndex;
    if (!tool->contents.empty() && k >= 0 && k < static_cast<int>(tool->contents.size())) {
        if (Transform* entry = tool->contents[k].Get())
            s->SelectToolContent(entry->GetComponent<ToolScriptContent>());
    }
    CameraScriptDrag::isRunning = tool->feature == ToolFeature::Hand;
}

void UIScriptEvents::ToolContentClickEvent(ToolScriptContent* content) {
    if (!content) return;
    if (GameScriptManager* s = Manager()) s->SelectToolContent(content);
}

void UIScriptEvents::ThicknessSizeEvent(ThicknessSize* thicknessSize) {
    if (!thicknessSize) return;
    GameScriptManager* s = Manager();
    if (!s || !s->currentTool || s->currentTool->feature != ToolFeature::Line) return;
    s->currentThickness = thicknessSize;
    s->ChangeThicknessSizeColor();
}

void UIScriptEvents::UndoClickEvent() {
    if (History* history = FindObjectOfType<History>()) history->UnDo();
}

void UIScriptEvents::RedoClickEvent() {
    History* history = FindObjectOfType<History>();
    if (!history) return;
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
    if (!GameScriptManager::clickDownOnDrawArea) GameScriptManager::interactable = false;
}

void UIScriptEvents::ChangeCursorToArrow() {
    if (GameScriptManager* s = Manager()) s->ChangeCursorToArrow();
}

void UIScriptEvents::ChangeCursorToCurrentSprite() {
    if (GameScriptManager* s = Manager()) s->ChangeCursorToCurrentSprite();
}

} // namespace Korvane::Crellune::Logic
