// A small album scene for the album tests: a catalogue of box pictures (each with a "Parts"
// child, optionally a pointer trigger and a UI hub on the picture itself), the UI hub, a camera
// canvas holding the paged scroll view (1000 x 500 at the 1280 x 800 screen), a pointer row, the
// next / previous buttons, a counter text, and the table builder followed by the slider.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameStateFixture.h"
#include "game/album/GroupScript.h"
#include "game/album/OstrelTableShape.h"
#include "game/album/PointerScript.h"
#include "game/album/ScrollScriptSlider.h"
#include "game/album/ShapesTable.h"
#include "game/shell/UIScriptEvents.h"

namespace AlbumTest {

using namespace Korvane::Engine;
using namespace Korvane::Crellune::Logic;

// Counts how often its kind woke up (it sits in the pictures' "Parts" and triggers).
class WakeProbe final : public Behaviour {
    KORVANE_COMPONENT(WakeProbe)
public:
    // Shared by all probes and not tied to an engine, so it would carry over from test to test;
    // SetUp puts it back to 0.
    static inline int awakened = 0;
    void Awake() override { ++awakened; }
};

// Here pictures counts all catalogue entries, the empty ones included, unlike in SceneSpec: 6 with
// emptyEntries {2} means five pictures and one gap. With 12 per page they fit on one page.
struct AlbumLayout {
    int pictures = 6;
    std::vector<int> emptyEntries; // catalogue indexes without a picture
    int perPage = 12;
    int columns = 3;
    bool loop = true;
    bool save = true;
    bool withHubOnPictures = false; // a trigger and a hub on each picture, as the drawing scene has
};

// Shorthand for the two most used settings. With perPage 1 each entry has a page of its own, so
// page index and catalogue index are the same number.
inline AlbumLayout Layout(int pictures, int perPage = 12) {
    AlbumLayout s;
    s.pictures = pictures;
    s.perPage = perPage;
    return s;
}

// Fixture that brings up the album. SetUp clears the shared state, Load registers and loads the
// scene, Build creates its objects and fills the Ref members, and two frames then let the album
// settle on its start page. A test may call Load several times.
class AlbumRig : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(1280, 800);
        // The table's list and the selected shape are static and outlive the engine of an earlier
        // test, so they are emptied before a new scene is built.
        ShapesTable::shapes.clear();
        OstrelTableShape::selectedShape.Reset();
        WakeProbe::awakened = 0;
        engine.AddSystem(&events);
    }
    // The screen size is global; putting it back keeps a test that changes it from affecting later
    // ones.
    void TearDown() override { Screen::SetSize(1280, 800); }

    // Builds the scene; `lastSelected` is the catalogue's current picture when the album starts.
    void Load(const AlbumLayout& desc, int lastSelected = 0) {
        layout = desc;
        // Each load brings its own catalogue: the survivor of an earlier load goes first.
        if (ShapesManager* old = ShapesManager::instance.Get()) DestroyImmediate(old->gameObject());
        // Cleared before the new scene is built, so the reference no longer names the destroyed
        // catalogue when the next one is created.
        ShapesManager::instance.Reset();
        SceneManager::RegisterScene("AlbumTest", [this] { Build(); });
        // An empty scene, so that loading "Game" by name has a target.
        SceneManager::RegisterScene("Game", [] {});
        engine.LoadSceneNow("AlbumTest");
        // Belongs exactly here: the new catalogue exists only after the load, and the start page
        // is chosen from this value in the frames below. With one picture per page, 3 opens page
        // index 3.
        if (ShapesManager* m = ShapesManager::instance.Get()) m->lastSelectedShape = lastSelected;
        Steps(2);
    }

    // Builds the scene from layout, which Load has set beforehand. The table is created before the
    // slider, which pages through the groups and pointers.
    void Build() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->localPosition = {0, 0, -10};
        Camera* camera = cameraObject->AddComponent<Camera>();

        auto* catalogue = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
        for (int i = 0; i < layout.pictures; ++i) {
            const bool empty = std::find(layout.emptyEntries.begin(), layout.emptyEntries.end(), i) !=
                               layout.emptyEntries.end();
            GameObject* picture = nullptr;
            if (!empty) {
                // Names count from one while indexes count from zero, so entry 0 is "pic1". An
                // empty entry still uses up its number.
                picture =
                    GameStateTest::MakePicture({"pic" + std::to_string(i + 1), GameStateTest::ThreeParts()});
                // Lets a test count how often the parts of the pictures, or of copies of them,
                // wake up.
                picture->transform()->Find("Parts")->gameObject()->AddComponent<WakeProbe>();
                if (layout.withHubOnPictures) {
                    picture->AddComponent<UI::EventTrigger>();
                    picture->AddComponent<UIScriptEvents>();
                }
            }
            catalogue->shapes.push_back({true, picture});
        }
        // The scene's own hub. With withHubOnPictures the pictures carry hubs as well, so tests
        // should use this reference and not search by type.
        hub = GameObject::Create("UIEvents")->AddComponent<UIScriptEvents>();

        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<UI::RectTransform>();
        auto* canvas = canvasObject->AddComponent<UI::Canvas>();
        canvas->renderMode = UI::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        // The camera stands at z = -10, so the canvas plane 5 units in front of it lies at z = -5.
        canvas->planeDistance = 5;
        Transform* ui = canvasObject->transform();

        GameObject* view = UIObject("Slider", ui, {0.5f, 0.5f}, {1000, 500});
        view->AddComponent<UI::Image>();
        scroll = view->AddComponent<UI::ScrollRect>();
        scroll->vertical = false;
        GameObject* content = UIObject("Groups", view->transform(), {0, 0.5f}, {0, 0});
        // Anchor and pivot both sit at the left middle, so the anchored x is the scroll offset
        // itself: 0 shows the first page, and each further page moves it by one page step to the
        // left.
        content->GetComponent<UI::RectTransform>()->SetPivot({0, 0.5f});
        auto* grid = content->AddComponent<UI::GridLayoutGroup>();
        // A single row puts the pages side by side, matching the scroll view, which moves only
        // horizontally.
        grid->constraint = UI::GridLayoutGroup::Constraint::FixedRowCount;
        grid->constraintCount = 1;
        grid->childAlignment = UI::TextAnchor::MiddleLeft;
        auto* fitter = content->AddComponent<UI::ContentSizeFitter>();
        // The content was created with size 0 x 0; the fitter gives it the size its grid asks for,
        // so it widens with the number of pages.
        fitter->horizontalFit = fitter->verticalFit = UI::ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = content->GetComponent<UI::RectTransform>();
        GameObject* pointersRow = UIObject("Pointers", ui, {0.5f, 0}, {1000, 30});
        GameObject* next = UIObject("NextButton", ui, {1, 0.5f}, {60, 60});
        next->AddComponent<UI::Button>();
        GameObject* previous = UIObject("PreviousButton", ui, {0, 0.5f}, {60, 60});
        previous->AddComponent<UI::Button>();
        GameObject* counter = UIObject("Counter", ui, {0.5f, 1}, {100, 30});
        auto* counterText = counter->AddComponent<UI::Text>();

        GameObject* tableObject = GameObject::Create("ShapesTable");
        table = tableObject->AddComponent<ShapesTable>();
        table->groupsParent = content;
        table->pointersParent = pointersRow;
        table->shapeTemplate = ItemTemplate();
        table->shapesGroupTemplate = PageTemplate();
        table->pointerTemplate = PointerTemplate();
        table->shapesPerGroup = layout.perPage;
        table->columnsPerGroup = layout.columns;
        table->saveLastSelectedGroup = layout.save;

        // Sits on the scroll view's own object and is added after the table has all its settings.
        slider = view->AddComponent<ScrollScriptSlider>();
        slider->groupsGridLayout = grid;
        slider->scrollContent = content->GetComponent<UI::RectTransform>();
        slider->pointersGridLayout = pointersRow->AddComponent<UI::GridLayoutGroup>();
        slider->nextButton = next;
        slider->previousButton = previous;
        slider->currentGroupText = counterText;
        slider->loop = layout.loop;
        // The slider's callbacks go to the object that carries the table.
        slider->callBackHolder = tableObject;
    }

    // Both anchors are the same point, so the size delta is the real size of the rectangle and
    // does not depend on the parent. The anchor is a fraction of the parent: {0.5, 0} is the
    // middle of the lower edge, {1, 0.5} the middle of the right edge.
    static GameObject* UIObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 size,
                                bool asTemplate = false) {
        GameObject* o =
            asTemplate ? GameObject::CreateTemplate(name, parent) : GameObject::Create(name, parent);
        auto* rect = o->AddComponent<UI::RectTransform>();
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta(size);
        return o;
    }
    static GameObject* ItemTemplate() {
        GameObject* t = GameObject::CreateTemplate("Item");
        t->AddComponent<UI::RectTransform>();
        t->AddComponent<UI::Image>();
        t->AddComponent<UI::Button>();
        t->AddComponent<OstrelTableShape>();
        GameObject* content = GameObject::CreateTemplate("Content", t->transform());
        // Anchored to opposite corners of the item, so this child grows and shrinks with it.
        content->AddComponent<UI::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        return t;
    }
    static GameObject* PageTemplate() {
        GameObject* t = GameObject::CreateTemplate("Page");
        t->tag = "Group";
        t->AddComponent<UI::RectTransform>();
        t->AddComponent<GroupScript>();
        // With the default 12 items in 3 columns a page has 4 rows and needs 450 x 480 before
        // spacing, which fits the 1000 x 500 view.
        t->AddComponent<UI::GridLayoutGroup>()->cellSize = {150, 120};
        return t;
    }
    static GameObject* PointerTemplate() {
        GameObject* t = GameObject::CreateTemplate("Pointer");
        t->tag = "Pointer";
        t->AddComponent<UI::RectTransform>();
        t->AddComponent<UI::Image>();
        t->AddComponent<UI::Button>();
        // Links the pointer to its page; the button beside it lets tests click it.
        t->AddComponent<PointerScript>();
        return t;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1 / 60.f);
    }
    // Steps until the glide ends (at most two seconds).
    void Settle() {
        // The state is checked before each step, so a slider at rest costs no frame. Running out
        // of frames is not reported; a test that needs the arrival has to check it.
        for (int i = 0; i < 120 && slider->IsLerping(); ++i)
            Steps(1);
    }
    ShapesManager* Catalogue() const { return ShapesManager::instance.Get(); }
    GameObject* Item(int id) const { return GameObject::Find("Shape-" + std::to_string(id)); }
    // at() checks the index, so a wrong page number fails at once instead of reading past the
    // list.
    GameObject* Page(int index) const { return slider->groups.at(static_cast<size_t>(index)).Get(); }
    std::string Counter() const {
        return slider->currentGroupText ? slider->currentGroupText->text : "<none>";
    }
    // The named object must exist and carry a button; neither is checked.
    bool Interactable(const char* button) const {
        return GameObject::Find(button)->GetComponent<UI::Button>()->interactable;
    }
    // Whether the items of page `index` are active.
    bool PageAwake(int index) const {
        // The first item stands for the whole page, and a page without items counts as not awake.
        // activeSelf reads the item's own flag, not that of the page above it.
        GameObject* page = Page(index);
        return page->transform()->childCount() > 0 &&
               page->transform()->GetChild(0)->gameObject()->activeSelf();
    }

    AlbumLayout layout;
    // Declared before engine because the runtime is given its address and must not outlive it.
    ScriptedInput input;
    Runtime engine{&input};
    UI::EventSystem events;
    // Filled by Build, so these are empty until the first Load and afterwards point into the
    // latest scene.
    Ref<UIScriptEvents> hub;
    Ref<ShapesTable> table;
    Ref<ScrollScriptSlider> slider;
    Ref<UI::ScrollRect> scroll;
};

} // namespace AlbumTest
