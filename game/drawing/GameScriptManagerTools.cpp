// The game manager's tool operations: building the content buttons, showing the current tool's
// contents, choosing a content and colouring the thickness choices.
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// Gives null for an index outside the list, an empty reference or an entry without the component,
// so one null test by the caller covers all three.
ToolScriptContent* ContentAt(const Tool& tool, int index) {
    if (index < 0 || index >= static_cast<int>(tool.contents.size())) return nullptr;
    Transform* entry = tool.contents[static_cast<size_t>(index)].Get();
    return entry ? entry->GetComponent<ToolScriptContent>() : nullptr;
}

void SetShadowOn(GameObject* object, bool on) {
    if (auto* shadow = object->GetComponent<UI::Shadow>()) shadow->SetEnabled(on);
}
} // namespace

// Applies one index to every tool, not only the current one, so picking the third content of one
// tool also puts the third image on the other tools' icons. Tools used as the cursor, and tools
// with no entry or image at that index, keep their icon: index 4 passes over a tool with four
// contents.
void GameScriptManager::ShowToolIconsAt(int index) {
    for (const Ref<Tool>& ref : tools) {
        Tool* tool = ref.Get();
        if (!tool || tool->contents.empty() || tool->useAsCursor) continue;
        if (index < 0 || index >= static_cast<int>(tool->contents.size())) continue;
        Transform* entry = tool->contents[static_cast<size_t>(index)].Get();
        if (!entry) continue;
        if (auto* image = entry->GetComponent<UI::Image>()) tool->SetIconSprite(image->sprite);
    }
}

// Replaces each usable entry of a tool's contents with a copy under the container. Positions in
// the list are kept, so selectedContentIndex still means the same entry; an entry without a
// ToolScriptContent stays in the list and ContentAt passes over it.
void GameScriptManager::InstantiateToolsContents() {
    Transform* container = toolContentsParent.Get();
    if (!container) {
        Debug::Log("toolContentsParent is undefined");
        return;
    }
    // Walks a copy of the child list, because destroying a child may change the list itself.
    for (Transform* child : std::vector<Transform*>(container->Children())) Destroy(child->gameObject());

    for (const Ref<Tool>& ref : tools) {
        Tool* tool = ref.Get();
        if (!tool) continue;
        Quaternion rotation = Quaternion::Euler(0, 0, tool->contentRotation);
        // Entries that cannot be built are an authoring error: one line per tool names them all.
        std::string skipped;
        for (size_t i = 0; i < tool->contents.size(); ++i) {
            Transform* entry = tool->contents[i].Get();
            if (!entry || !entry->GetComponent<ToolScriptContent>()) {
                skipped += skipped.empty() ? "" : ", ";
                // An empty slot has no name to print, so its position counted from 1 stands in:
                // "Red" without the component and an empty third slot give "Red", entry 3 (empty).
                skipped += entry ? "\"" + entry->gameObject()->name + "\""
                                 : "entry " + std::to_string(i + 1) + " (empty)";
                continue;
            }

            GameObject* copy = Instantiate(entry->gameObject(), Vector3::zero(), Quaternion::identity());
            if (!copy) continue;
            copy->name = entry->gameObject()->name;
            copy->transform()->SetParent(container);
            copy->transform()->localScale = Vector3::one();
            copy->transform()->SetRotation(rotation);

            if (auto* button = copy->GetComponent<UI::Button>()) {
                Ref<ToolScriptContent> content = copy->GetComponent<ToolScriptContent>();
                // The hub is looked up at each click, not when the button is built; with no hub at
                // that moment the click does nothing.
                button->onClick.AddListener([content] {
                    if (UIScriptEvents* hub = GameScriptManager::uiEvents.Get()) hub->ToolContentClickEvent(content.Get());
                });
            }
            // Copies start hidden and only those of the current tool are switched on, so without a
            // current tool they all stay hidden.
            copy->SetActive(false);
            if (Tool* current = currentTool.Get()) {
                SetShadowOn(copy, current->enableContentsShadow);
                if (tool == current) copy->SetActive(true);
            }
            tool->contents[i] = copy->transform();
        }
        if (!skipped.empty())
            Debug::LogWarning("Tool \"" + tool->gameObject()->name +
                              "\" has contents without a ToolScriptContent, not shown: " + skipped);
    }
}

// Switches on the current tool's contents and restores its stored selection. It hides nothing, so
// another tool's contents need a separate HideToolContents.
void GameScriptManager::LoadCurrentToolContents() {
    Tool* tool = currentTool.Get();
    if (!tool) {
        Debug::Log("Current tool is undefined");
        return;
    }
    Transform* container = toolContentsParent.Get();
    if (!container) return;

    if (auto* grid = container->GetComponent<UI::GridLayoutGroup>()) {
        grid->cellSize = tool->sliderContentsCellSize;
        grid->spacing = tool->sliderContentsSpacing;
    }
    for (int i = 0; i < static_cast<int>(tool->contents.size()); ++i) {
        ToolScriptContent* content = ContentAt(*tool, i);
        if (!content) continue;
        content->gameObject()->SetActive(true);
        SetShadowOn(content->gameObject(), tool->enableContentsShadow);
        // If the stored index matches no usable entry, currentToolContent keeps its former value,
        // which then also decides the thickness colour.
        if (i == tool->selectedContentIndex) {
            content->EnableSelection();
            if (!tool->useAsCursor) currentCursorSprite = content->GetImageSprite();
            currentToolContent = content;
        }
    }
    ChangeThicknessSizeColor();
}

// The order matters when the content already chosen is picked again: its selection look goes off
// first and on last, so it ends up marked.
void GameScriptManager::SelectToolContent(ToolScriptContent* content) {
    if (!content) return;
    // With no content chosen yet there is no selection look to switch off.
    if (ToolScriptContent* previous = currentToolContent.Get()) previous->DisableSelection();
    currentToolContent = content;

    Tool* tool = currentTool.Get();
    if (!tool || !tool->useAsCursor) currentCursorSprite = content->GetImageSprite();

    if (tool) {
        const std::string& name = content->gameObject()->name;
        for (int i = 0; i < static_cast<int>(tool->contents.size()); ++i) {
            Transform* entry = tool->contents[static_cast<size_t>(i)].Get();
            // Entries are matched by object name and the first match wins, so names must be unique
            // within a tool for the index to point at the chosen entry. Without a match the index
            // and icons stay unchanged.
            if (!entry || entry->gameObject()->name != name) continue;
            tool->selectedContentIndex = i;
            ShowToolIconsAt(i);
            break;
        }
    }

    SetShapeOrderColor();
    ChangeThicknessSizeColor();
    content->EnableSelection();
}

void GameScriptManager::ChangeThicknessSizeColor() {
    ToolScriptContent* content = currentToolContent.Get();
    if (!content) {
        Debug::Log("currentToolContent is undefined");
        return;
    }
    if (thicknessSizeImages.empty()) return;
    Color c = content->GetColor();
    // Without a current thickness every choice is tinted and none is marked.
    GameObject* selected = currentThickness ? currentThickness->gameObject() : nullptr;
    for (const Ref<UI::Image>& ref : thicknessSizeImages) {
        UI::Image* image = ref.Get();
        if (!image) continue;
        // Alpha is forced to 1, so a half-transparent content colour still gives an opaque choice.
        image->color = Color{c.r, c.g, c.b, 1};
        if (selected && image->gameObject() == selected) currentThickness->EnableSelection();
    }
}

void GameScriptManager::HideToolContents(Tool* tool) {
    if (!tool) return;
    for (const Ref<Transform>& entry : tool->contents)
        if (Transform* t = entry.Get()) t->gameObject()->SetActive(false);
}

// Only activates the objects; unlike LoadCurrentToolContents it leaves the grid, shadows and
// selection alone.
void GameScriptManager::ShowToolContents(Tool* tool) {
    if (!tool) return;
    for (const Ref<Transform>& entry : tool->contents)
        if (Transform* t = entry.Get()) t->gameObject()->SetActive(true);
}

} // namespace Korvane::Crellune::Logic
