// GameScriptManager: the pictures and their drawing states (which picture is shown, stepping to
// the next and previous one, the picture counter).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/history/FillablePart.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {

std::string QuotedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
    return list;
}

// Fills the state's tables from the picture's "Parts": each child with a fillable part and a
// sprite renderer, keyed by its name. Authoring errors are reported once per picture: children
// that cannot be filled, and a second part of the same name (the first one keeps the entry).
void ReadParts(const GameObject& picture, DrawingContents& contents) {
    const Transform* parts = picture.transform()->Find("Parts");
    if (!parts) return;
    std::vector<std::string> duplicates, unfillable;
    for (const Transform* child : parts->Children()) {
        const GameObject* part = child->gameObject();
        const auto* renderer = part->GetComponent<SpriteRenderer>();
        if (!renderer || !part->GetComponent<FillablePart>()) {
            unfillable.push_back(part->name);
            continue;
        }
        if (!contents.shapePartsColors.emplace(part->name, renderer->color).second) {
            if (std::find(duplicates.begin(), duplicates.end(), part->name) == duplicates.end())
                duplicates.push_back(part->name);
            continue;
        }
        contents.shapePartsSortingOrder.emplace(part->name, renderer->sortingOrder);
    }
    if (!unfillable.empty())
        Debug::LogWarning("Picture \"" + picture.name + "\" has parts without a sprite renderer or fillable part: " +
                          QuotedList(unfillable) + "; they cannot be filled");
    if (!duplicates.empty())
        Debug::LogError("Picture \"" + picture.name + "\" has more than one part named " + QuotedList(duplicates) +
                        "; only the first of each is coloured from the drawing state");
}

bool AnyAlive(const std::vector<Ref<DrawingContents>>& states) {
    for (const auto& state : states)
        if (state) return true;
    return false;
}

void SetShown(GameObject* object, bool shown) {
    if (object && !object->IsTemplate()) object->SetActive(shown);
}

void ShowCurrent(bool shown) {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager) return;
    const int index = manager->lastSelectedShape;
    if (const ShapesManager::Shape* entry = manager->ShapeAt(index)) SetShown(entry->gameTemplate.Get(), shown);
    if (DrawingContents* contents = AreaScript::At(index)) SetShown(contents->gameObject(), shown);
}

} // namespace

void GameScriptManager::InstantiateDrawingContents() {
    auto& states = AreaScript::shapesDrawingContents;
    // Built once per process: the states survive every scene change (below), so a list whose
    // handles all read empty means the drawings are gone. Never silently: say so, then start anew.
    if (AnyAlive(states)) return;
    if (!states.empty())
        Debug::LogError("The drawing states of the pictures are gone; every picture starts blank again");
    states.clear();

    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager || manager->shapes.empty()) return;

    const int layer = LayerMask::NameToLayer("MiddleCamera");
    Transform* area = drawingArea.Get();
    if (!area) Debug::LogError("Drawing area is undefined: the drawing states are kept outside it");

    for (int i = 0; i < manager->Count(); ++i) {
        const GameObject* picture = manager->shapes[static_cast<size_t>(i)].gameTemplate.Get();
        // An empty entry still gets a state, so element i stays the state of entry i.
        if (!picture)
            Debug::LogError("Catalogue entry " + std::to_string(i + 1) + " has no picture; it shows nothing");
        GameObject* object = GameObject::Create((picture ? picture->name : std::string("Empty")) + " Contents");
        if (layer >= 0) object->layer = layer;
        auto* contents = object->AddComponent<DrawingContents>();
        object->AddComponent<History>();
        if (area)
            object->transform()->SetParent(area);
        else
            DontDestroyOnLoad(object); // the drawings must outlive the scene all the same
        object->transform()->SetPosition(Vector3::zero());
        object->AddComponent<UI::RectTransform>()->SetAnchoredPosition3D(Vector3::zero());
        object->transform()->localScale = Vector3::one();
        object->SetActive(false);
        if (picture) ReadParts(*picture, *contents);
        states.emplace_back(contents);
    }
}

void GameScriptManager::LoadCurrentShape() {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager) return;
    const int index = manager->lastSelectedShape;
    const ShapesManager::Shape* entry = manager->ShapeAt(index);
    if (!entry) return;
    SetShapeOrder();
    SetShapeOrderColor();
    SetShown(entry->gameTemplate.Get(), true);
    if (DrawingContents* contents = AreaScript::At(index)) {
        SetShown(contents->gameObject(), true);
        if (History* history = contents->GetHistory()) history->CheckUnDoRedoButtonsStatus();
    }
}

void GameScriptManager::NextShape() {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager || manager->shapes.empty()) return;
    ShowCurrent(false);
    const int next = manager->lastSelectedShape + 1;
    // An index that was already outside the catalogue lands on the first picture too.
    manager->lastSelectedShape = (next >= manager->Count() || next < 0) ? 0 : next;
    LoadCurrentShape();
}

void GameScriptManager::PreviousShape() {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager || manager->shapes.empty()) return;
    ShowCurrent(false);
    const int previous = manager->lastSelectedShape - 1;
    manager->lastSelectedShape = (previous < 0 || previous >= manager->Count()) ? manager->Count() - 1 : previous;
    LoadCurrentShape();
}

void GameScriptManager::SetShapeOrder() {
    ShapesManager* manager = ShapesManager::instance.Get();
    UI::Text* counter = ShapesCanvas::shapeOrder.Get();
    if (!manager || !counter) return;
    counter->text = std::to_string(manager->lastSelectedShape + 1) + "/" + std::to_string(manager->Count());
}

void GameScriptManager::SetShapeOrderColor() {
    UI::Text* counter = ShapesCanvas::shapeOrder.Get();
    ToolScriptContent* content = currentToolContent.Get();
    if (!counter || !content) return;
    counter->color = content->GetColor();
}

} // namespace Korvane::Crellune::Logic
