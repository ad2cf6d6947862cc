#include "game/album/ShapesTable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/album/GroupScript.h"
#include "game/album/OstrelTableShape.h"
#include "game/album/PointerScript.h"
#include "game/album/ScrollScriptSlider.h"
#include "game/album/ShapeThumbnail.h"
#include "game/album/ShapesManager.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {

int CountPages(int pictures, int perPage) {
    return pictures <= 0 ? 0 : (pictures + perPage - 1) / perPage;
}

// A copy of `source` that shows only the picture: made under the inactive `staging` object, so
// the trigger, the hub and the fillable "Parts" are gone before anything of the copy wakes.
GameObject* PictureCopy(const GameObject* source, Transform* staging) {
    GameObject* copy = Instantiate(source, staging, false);
    if (!copy) return nullptr;
    copy->name = source->name;
    for (auto* trigger : copy->GetComponents<UI::EventTrigger>())
        DestroyImmediate(trigger);
    for (auto* hub : copy->GetComponents<UIScriptEvents>())
        DestroyImmediate(hub);
    if (Transform* parts = copy->transform()->Find("Parts")) DestroyImmediate(parts->gameObject());
    return copy;
}

} // namespace

int ShapesTable::PicturesPerPage() const {
    return std::max(1, shapesPerGroup);
}

int ShapesTable::PageOfShape(int shapeIndex) const {
    const ShapesManager* manager = ShapesManager::instance.Get();
    const int pages = manager ? CountPages(manager->Count(), PicturesPerPage()) : 0;
    if (pages <= 0) return 0;
    return std::clamp(shapeIndex / PicturesPerPage(), 0, pages - 1);
}

void ShapesTable::Start() {
    shapes.clear();
    CreateShapes();
    ScrollScriptSlider* slider = FindObjectOfType<ScrollScriptSlider>();
    ShapesManager* manager = ShapesManager::instance.Get();
    // The slider counts pages, the catalogue pictures: the picture's page, not its index.
    if (slider && saveLastSelectedGroup && manager)
        slider->currentGroupIndex = PageOfShape(manager->lastSelectedShape);
}

void ShapesTable::CreateShapes() {
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager) return;
    shapes.clear();

    if (shapesPerGroup < 1)
        Debug::LogWarning("Album: shapesPerGroup is " + std::to_string(shapesPerGroup) + "; using 1");
    const int perPage = PicturesPerPage();
    float ratio = 1;
    if (Screen::height() > 0 && Screen::width() > 0)
        ratio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    else
        Debug::LogWarning("Album: the screen has no size; pictures are scaled as for a square screen");
    pictureScale = contentScaleRatio * ratio;

    const GameObject* itemTemplate = shapeTemplate.Get();
    if (!itemTemplate && manager->Count() > 0) Debug::LogError("Album item template is undefined");

    GameObject* staging = GameObject::Create("Album staging");
    staging->SetActive(false);
    Transform* pagesParent = groupsParent ? groupsParent->transform() : nullptr;
    Transform* pointersRoot = pointersParent ? pointersParent->transform() : nullptr;

    GameObject* page = nullptr;
    int missing = 0;
    std::vector<std::pair<ShapeThumbnail*, int>> fitted; // this call's, with their pages
    for (int i = 0; i < manager->Count(); ++i) {
        const int g = i / perPage;
        if (g * perPage == i) {
            page = GroupScript::CreateGroup(shapesGroupTemplate.Get(), pagesParent, g, columnsPerGroup);
            if (page && !EnableGroupGridLayout)
                if (auto* grid = page->GetComponent<UI::GridLayoutGroup>()) grid->SetEnabled(false);
            if (createGroupsPointers)
                PointerScript::CreatePointer(g, page, pointerTemplate.Get(), pointersRoot);
        }
        if (!itemTemplate) continue;

        GameObject* item = Instantiate(itemTemplate, Vector3::zero(), Quaternion::identity(),
                                       page ? page->transform() : nullptr);
        if (!item) continue;
        auto* tableShape = item->GetComponent<OstrelTableShape>();
        if (!tableShape) tableShape = item->AddComponent<OstrelTableShape>();
        tableShape->ID = i + 1;
        item->name = "Shape-" + std::to_string(i + 1);
        item->transform()->localScale = Vector3::one();
        if (auto* rect = item->GetComponent<UI::RectTransform>()) {
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
        }

        const GameObject* source = manager->shapes[static_cast<size_t>(i)].gameTemplate.Get();
        if (!source) ++missing;
        if (GameObject* copy = source ? PictureCopy(source, staging->transform()) : nullptr) {
            Transform* content = item->transform()->Find("Content");
            auto* rect = copy->GetComponent<UI::RectTransform>();
            if (!rect) rect = copy->AddComponent<UI::RectTransform>();
            // The picture's authored size, before it is stretched over "Content".
            auto* thumbnail = copy->AddComponent<ShapeThumbnail>();
            thumbnail->naturalSize = rect->size();
            fitted.emplace_back(thumbnail, g);
            copy->transform()->SetParent(content ? content : item->transform(), false);
            copy->transform()->localRotation = Quaternion::identity();
            copy->transform()->localScale = {pictureScale, pictureScale, 0};
            rect->SetAnchors({0, 0}, {1, 1});
            rect->SetOffsetMin({0, 0});
            rect->SetOffsetMax({0, 0});
            rect->SetAnchoredPosition3D(Vector3::zero());
            if (auto* image = copy->GetComponent<UI::Image>()) image->SetEnabled(true);
            copy->SetActive(true);
        }

        if (auto* button = item->GetComponent<UI::Button>()) {
            Ref<OstrelTableShape> self = tableShape;
            button->onClick.AddListener([self] {
                if (UIScriptEvents* hub = FindObjectOfType<UIScriptEvents>())
                    hub->AlbumShapeEvent(self.Get());
            });
        }
        shapes.emplace_back(tableShape);
    }
    DestroyImmediate(staging);
    // The UI's own layout pass comes after the frame's PreRender, where each picture picks its
    // raster size: lay the pages out and fit the pictures to their cards now, so the first raster
    // of every picture is made for its card (not for its authored size, then remade).
    if (auto* pagesRect = groupsParent ? groupsParent->GetComponent<UI::RectTransform>() : nullptr)
        UI::LayoutRebuilder::ForceRebuildLayoutImmediate(pagesRect);
    // Every picture's raster is asked for (they are made side by side on workers); the page the
    // album opens on waits for its own, so its first frame shows them.
    for (auto& [thumbnail, g] : fitted)
        thumbnail->Fit();
    ScrollScriptSlider* slider = FindObjectOfType<ScrollScriptSlider>();
    const int opening = saveLastSelectedGroup ? PageOfShape(manager->lastSelectedShape)
                                              : (slider ? slider->currentGroupIndex : 0);
    for (auto& [thumbnail, g] : fitted)
        thumbnail->ShowOutline(g == opening);

    if (missing > 0)
        Debug::LogWarning("Album: " + std::to_string(missing) +
                          " catalogue entries have no picture; their items stay empty");
    Debug::Log(manager->Count() == 0 ? "There are no Shapes found" : "New shapes have been created");
}

void ShapesTable::Update() {
    GameObject* marker = shapeBright.Get();
    GameObject* target = lastShape.Get();
    if (!marker || !target) return;
    const Vector3 to = target->transform()->position();
    if (!Mathf::Approximately(to.Magnitude(), marker->transform()->position().Magnitude()))
        marker->transform()->SetPosition(to);
}

bool ShapesTable::OnMessage(const std::string& name, const std::any& arg) {
    if (name != "OnChangeGroup") return false;
    if (const int* page = std::any_cast<int>(&arg)) OnChangeGroup(*page);
    return true;
}

void ShapesTable::OnChangeGroup(int currentGroup) {
    if (!saveLastSelectedGroup) return;
    ShapesManager* manager = ShapesManager::instance.Get();
    if (!manager || manager->Count() == 0) return;
    // The current picture follows the page in view: kept when it lies on that page, else the
    // page's first picture (the same thing with one picture per page).
    if (manager->lastSelectedShape >= 0 && manager->lastSelectedShape < manager->Count() &&
        manager->lastSelectedShape / PicturesPerPage() == currentGroup)
        return;
    manager->lastSelectedShape = std::clamp(currentGroup * PicturesPerPage(), 0, manager->Count() - 1);
}

} // namespace Korvane::Crellune::Logic
