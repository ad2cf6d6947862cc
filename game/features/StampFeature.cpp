/*
 * Places one stamp per press. OnClickBegan first checks all it needs, then creates and positions
 * the object, takes an order and records it, and finally sets the sprite, colour and order on its
 * renderer. The release only resets the cursor, which the press changes even when it places
 * nothing.
 */
#include "game/features/StampFeature.h"

#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/PlacedObjects.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void StampFeature::OnClickBegan(GameScriptManager& manager, const PointerSample& pointer) {
    manager.SetCursorClickSize();

    // Checked before anything is made: a stamp that could not show its picture is not placed.
    const GameObject* original = manager.stampTemplate.Get();
    ToolScriptContent* content = manager.currentToolContent.Get();
    DrawingContents* contents = AreaScript::Current();
    if (!original || !content || !contents || !pointer.hasWorldPoint) return;
    const SpriteAsset picture = content->GetImageSprite();
    // The template's renderer is checked here because the copy's renderer is used further down
    // without a null test.
    if (!picture || !original->GetComponent<SpriteRenderer>()) return;

    GameObject* stamp = Instantiate(original, pointer.worldPoint, Quaternion::identity());
    if (!stamp) return;
    stamp->name = "Stamp";
    stamp->transform()->SetParent(contents->transform(), true);
    stamp->transform()->SetRotation(
        Quaternion::Euler(0, 0, static_cast<float>(Random::Range(kMinTilt, kMaxTilt))));
    if (auto* rect = stamp->GetComponent<UI::RectTransform>()) {
        // Done after parenting, since the anchored position is relative to the parent; x and y are
        // kept and only the depth is flattened.
        const Vector3 at = rect->anchoredPosition3D();
        rect->SetAnchoredPosition3D({at.x, at.y, 0});
    }

    // The order is taken only once the stamp exists, so a press that fails earlier uses up no
    // order and adds no history element.
    const int order = PlacedObjects::TakeSortingOrder(*contents);
    PlacedObjects::Record(*contents, stamp->transform(), order);

    auto* renderer = stamp->GetComponent<SpriteRenderer>();
    if (Tool* tool = manager.currentTool.Get(); tool && tool->audioClip)
        Utility::CommonScript::PlayOneShotClipAt(tool->audioClip, Vector3::zero(), 1.0f);
    renderer->sprite = picture;
    // Without this the renderer keeps the colour it got from the template.
    if (content->applyColor) renderer->color = content->GetColor();
    renderer->sortingOrder = order;
}

void StampFeature::OnClickReleased(GameScriptManager& manager, const PointerSample&) {
    manager.SetCursorDefaultSize();
}

} // namespace Korvane::Crellune::Logic
