/*
 * Builds one album page by cloning a template, then naming, fitting, numbering and configuring the
 * clone before handing it back.
 */
#include "game/album/GroupScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/utility/CommonScript.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

GameObject* GroupScript::CreateGroup(const GameObject* levelsGroupTemplate, Transform* groupsParent,
                                     int groupIndex, int columnsPerGroup) {
    if (!levelsGroupTemplate) {
        Debug::LogError("Album page template is undefined");
        return nullptr;
    }
    GameObject* page =
        Instantiate(levelsGroupTemplate, Vector3::zero(), Quaternion::identity(), groupsParent);
    if (!page) return nullptr;
    page->name = "Group-" + Utility::CommonScript::IntToString(groupIndex + 1);
    page->transform()->localScale = Vector3::one();
    if (auto* rect = page->GetComponent<UI::RectTransform>()) {
        // Zero offsets put the page's edges on its anchors, whatever offsets the template was
        // authored with.
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    // The script is looked up on the clone, so a template lacking it is noticed only after
    // instantiation; the clone must then be destroyed, or a nameless-index page would stay under
    // the parent.
    auto* group = page->GetComponent<GroupScript>();
    if (!group) {
        Debug::LogError("Album page template \"" + levelsGroupTemplate->name + "\" has no GroupScript");
        DestroyImmediate(page);
        return nullptr;
    }
    group->Index = groupIndex;
    if (auto* grid = page->GetComponent<UI::GridLayoutGroup>()) {
        grid->constraint = UI::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = std::max(1, columnsPerGroup);
    }
    return page;
}

} // namespace Korvane::Crellune::Logic
