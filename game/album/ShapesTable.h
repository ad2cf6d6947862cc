// ShapesTable: builds the album when its scene starts. One page ("Group-NN") per
// `shapesPerGroup` pictures of the catalogue, laid out in a `columnsPerGroup` grid; one album item
// ("Shape-k", ID k) per picture holding a small copy of it; one page pointer ("Pointer-NN") per
// page. Then it puts the page slider on the page of the picture drawn last, and while the album is
// open every page the slider turns to becomes the current picture's page (OnChangeGroup).
//
// A picture copy shows only the picture itself: its pointer trigger, its event hub and its
// fillable "Parts" are removed before the copy ever wakes. Tapping an item opens its picture.
//
// Bad authoring is answered with a safe value and one log line: `shapesPerGroup` below 1 counts
// as 1, a screen without height as a square screen, a catalogue entry without a picture gives an
// item without a picture (the numbering stays).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

class OstrelTableShape;

class ShapesTable final : public Engine::Behaviour {
    KORVANE_COMPONENT(ShapesTable)
public:
    bool createGroupsPointers = true;
    bool saveLastSelectedGroup = true;
    // The album items of the current album, in catalogue order.
    static inline std::vector<Engine::Ref<OstrelTableShape>> shapes;

    Engine::Ref<Engine::GameObject> groupsParent;
    Engine::Ref<Engine::GameObject> pointersParent;
    Engine::Ref<Engine::GameObject> shapeBright;
    // Templates: item (OstrelTableShape, rect, button, child "Content"), page (GroupScript, rect,
    // grid, tag "Group"), pointer (PointerScript, rect, button, image, tag "Pointer").
    Engine::Ref<Engine::GameObject> shapeTemplate;
    Engine::Ref<Engine::GameObject> shapesGroupTemplate;
    Engine::Ref<Engine::GameObject> pointerTemplate;
    int shapesPerGroup = 12;
    int columnsPerGroup = 3;
    float contentScaleRatio = 0.5f;
    bool EnableGroupGridLayout = true;

    void Start() override;
    void Update() override;
    bool OnMessage(const std::string& name, const std::any& arg) override;

    // Builds the pages, items and pointers from the catalogue.
    void CreateShapes();
    // The slider reports the page in view.
    void OnChangeGroup(int currentGroup);

    // `shapesPerGroup`, at least 1.
    int PicturesPerPage() const;
    // The page that holds picture `shapeIndex`, within the pages the catalogue fills.
    int PageOfShape(int shapeIndex) const;
    // The scale of the picture copies, taken once per build.
    float PictureScale() const { return pictureScale; }

private:
    // Item whose place the highlight follows; nothing sets it yet.
    Engine::Ref<Engine::GameObject> lastShape;
    float pictureScale = 0;
};

} // namespace Korvane::Crellune::Logic
