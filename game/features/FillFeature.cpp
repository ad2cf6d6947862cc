#include "game/features/FillFeature.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/SoShapeScriptPart.h"
#include "game/history/History.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void FillFeature::OnClickBegan(GameScriptManager& manager, const PointerSample& pointer) {
    manager.SetCursorClickSize(); // every press shows the pressed cursor, also one that hits nothing
    if (!pointer.hasWorldPoint) return;

    const Vector3 position = pointer.worldPoint;
    const RaycastHit2D hit = Physics2D::Raycast({position.x, position.y}, Vector2::zero());
    if (!hit) return;
    Transform* target = hit.transform();
    if (!target) return;
    GameObject* object = target->gameObject();
    auto* part = object->GetComponent<SoShapeScriptPart>();
    if (!part) return;
    auto* renderer = object->GetComponent<SpriteRenderer>();
    if (!renderer) return;

    // The sound comes before the repeat test: tapping a part that already has the colour still sounds.
    if (Tool* tool = manager.currentTool.Get(); tool && tool->audioClip)
        Utility::CommonScript::PlayOneShotClipAt(tool->audioClip, Vector3::zero(), 1.0f);

    DrawingContents* contents = AreaScript::Current();
    ToolScriptContent* content = manager.currentToolContent.Get();
    if (!contents || !content) return;
    History* history = contents->GetHistory();

    const History::Element* last = history ? history->GetLastElement() : nullptr;
    const bool repeatsLastAction = last && last->transform.Get() == target;
    const Color color = content->GetColor();
    if (repeatsLastAction && SoShapeScriptPart::SameColor(part->targetColor, color)) return;

    // The renderer fades to the new colour from the next frame on.
    part->targetColor = color;
    contents->shapePartsColors[object->name] = color;

    // One above the latest stroke or stamp; two fills in a row share that order.
    const int order = contents->currentSortingOrder + 1;
    renderer->sortingOrder = order;
    contents->shapePartsSortingOrder[object->name] = order;
    contents->lastPartSortingOrder = order;

    if (history) history->AddToPool({History::EType::Color, target, color, order});
}

void FillFeature::OnClickReleased(GameScriptManager& manager, const PointerSample&) {
    manager.SetCursorDefaultSize();
}

} // namespace Korvane::Crellune::Logic
