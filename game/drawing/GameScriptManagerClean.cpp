// GameScriptManager: clearing pictures, and hiding what outlives the drawing scene when it ends.
//
// Clearing a picture empties its history, destroys its strokes and stamps (undone ones too), puts
// every part back to opaque white at its initial sorting order at once (no fade), writes both to
// the drawing-state tables and zeroes the counters. What is missing is skipped: a catalogue entry
// without a drawing state or picture, a part without a sprite renderer or fillable part.
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/history/History.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void GameScriptManager::CleanCurrentShapeScreen() {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager) return;
    CleanShape(manager->lastSelectedShape);
}

void GameScriptManager::CleanShapes() {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager) return;
    for (int i = 0; i < manager->Count(); ++i)
        CleanShape(i);
}

void GameScriptManager::CleanShape(int index) {
    DrawingContents* contents = AreaScript::At(index);
    if (!contents) return;

    if (History* history = contents->GetHistory()) history->CleanPool();

    const std::vector<Transform*> drawn = contents->transform()->Children();
    for (Transform* child : drawn) {
        // Hidden now so this very frame shows the picture cleared; gone at the end of the frame.
        child->gameObject()->SetActive(false);
        Destroy(child->gameObject());
    }

    const ShapesManager::Shape* entry =
        ShapesManager::instance ? ShapesManager::instance->ShapeAt(index) : nullptr;
    const GameObject* picture = entry ? entry->gameTemplate.Get() : nullptr;
    if (Transform* parts = picture ? picture->transform()->Find("Parts") : nullptr) {
        for (Transform* child : parts->Children()) {
            GameObject* object = child->gameObject();
            auto* renderer = object->GetComponent<SpriteRenderer>();
            auto* part = object->GetComponent<SoShapeScriptPart>();
            if (!renderer || !part) continue;
            renderer->color = Color::white();
            contents->shapePartsColors[object->name] = Color::white();
            part->ApplyInitialSortingOrder();
            part->ApplyInitialColor();
            contents->shapePartsSortingOrder[object->name] = part->initialSortingOrder;
        }
    }

    linesCount = 0;
    contents->currentSortingOrder = 0;
    contents->lastPartSortingOrder = 0;
}

// The pictures and drawing states outlive the scene; they wait hidden, as they are, for the next visit.
void GameScriptManager::OnDestroy() {
    if (UI::Text* counter = ShapesCanvas::shapeOrder.Get()) counter->gameObject()->SetActive(false);
    if (ShapesManager* manager = ShapesManager::instance.Get())
        for (const ShapesManager::Shape& entry : manager->shapes)
            if (GameObject* picture = entry.gameTemplate.Get(); picture && !picture->IsTemplate())
                picture->SetActive(false);
    for (const Ref<DrawingContents>& state : AreaScript::shapesDrawingContents)
        if (DrawingContents* contents = state.Get()) contents->gameObject()->SetActive(false);
}

} // namespace Korvane::Crellune::Logic
