/*
 * Clones a page's pointer button, links it to that page's GroupScript and binds its click to the
 * event hub.
 */
#include "game/album/PointerScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/album/GroupScript.h"
#include "game/shell/UIScriptEvents.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void PointerScript::CreatePointer(int groupIndex, GameObject* levelsGroup, const GameObject* pointerTemplate,
                                  Transform* pointersParent) {
    if (!levelsGroup || !pointerTemplate || !pointersParent) return;
    GameObject* o = Instantiate(pointerTemplate, Vector3::zero(), Quaternion::identity(), pointersParent);
    if (!o) return;
    o->name = "Pointer-" + Utility::CommonScript::IntToString(groupIndex + 1);
    o->transform()->localScale = Vector3::one();
    if (auto* rect = o->GetComponent<UI::RectTransform>()) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    auto* pointer = o->GetComponent<PointerScript>();
    // Unlike a page, a pointer template needs no script of its own: a missing one is added.
    if (!pointer) pointer = o->AddComponent<PointerScript>();
    pointer->group = levelsGroup->GetComponent<GroupScript>();
    if (auto* button = o->GetComponent<UI::Button>()) {
        // The listener captures a Ref rather than the raw pointer and resolves it at the tap. It
        // is a run-time listener, which copies do not inherit, so each clone is bound here.
        Ref<PointerScript> self = pointer;
        button->onClick.AddListener([self] {
            // The hub is searched for at each tap, so it may be created after the pointer; with no
            // hub the tap does nothing.
            if (UIScriptEvents* hub = FindObjectOfType<UIScriptEvents>()) hub->PointerButtonEvent(self.Get());
        });
    }
}

} // namespace Korvane::Crellune::Logic
