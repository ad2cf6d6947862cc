// The album scene "Album": every picture of the catalogue as a card on paged shelves, six to a
// page in three columns. Drag or fling the pages, tap the big arrows, the page dots at the bottom
// or the arrow keys; tap a card to colour its picture. The back key asks whether to leave.
//
// Two canvases share the camera: the pages' cards below, the pictures' outlines (sprites, on the
// "Outline" layer) above them, and the controls and the leave question on top. Templates for
// cards, pages and page dots are made once per engine.
#include <cstdio>
#include <map>
#include <string>

#include "content/scenes/ConfirmDialog.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/CachedLayer.h"
#include "engine/render/SvgDocument.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/album/GroupScript.h"
#include "game/album/OstrelTableShape.h"
#include "game/album/PointerScript.h"
#include "game/album/ScrollScriptSlider.h"
#include "game/album/ShapesTable.h"
#include "game/shell/ConfirmScriptDialog.h"
#include "game/shell/EscapeScriptEvent.h"
#include "game/shell/SceneScriptStartup.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using namespace SceneKit;
using UI::RectTransform;

namespace {

constexpr int kPicturesPerPage = 6, kColumns = 3;
const Color kAlbumBackground{0.878f, 0.933f, 0.984f, 1};
// Card colours, one after the other.
const Color kCardColours[] = {{1.000f, 0.855f, 0.478f, 1}, {0.996f, 0.667f, 0.741f, 1},
                              {0.561f, 0.878f, 0.745f, 1}, {0.545f, 0.792f, 0.965f, 1},
                              {0.792f, 0.702f, 0.961f, 1}, {1.000f, 0.741f, 0.569f, 1}};

SpritePtr Dot(const std::string& key, int radius) {
    char svg[256];
    std::snprintf(
        svg, sizeof svg,
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)svg"
        R"svg(<circle cx="32" cy="32" r="%d" fill="#ffffff"/></svg>)svg",
        radius);
    return SvgTextSprite(key, svg, 64);
}

// A card of colour `index`: a rounded coloured frame with a white middle and a soft shadow, drawn
// at the card's own size so it is one flat picture on screen (one piece to draw as pages glide).
SpritePtr CardSprite(size_t index) {
    static std::map<size_t, SpritePtr> cache;
    if (auto it = cache.find(index); it != cache.end()) return it->second;
    const Color32 c = ToColor32(kCardColours[index]);
    char svg[768];
    std::snprintf(
        svg, sizeof svg,
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="250" viewBox="0 0 300 250">)svg"
        R"svg(<rect x="6" y="6" width="294" height="244" rx="32" fill="#1a1f33" fill-opacity="0.2"/>)svg"
        R"svg(<rect x="0" y="0" width="294" height="244" rx="32" fill="#%02x%02x%02x"/>)svg"
        R"svg(<rect x="14" y="14" width="266" height="216" rx="22" fill="#ffffff"/></svg>)svg",
        c.r, c.g, c.b);
    std::string error;
    Image image = RasteriseSvgFromMemory(svg, 300, 250, &error);
    if (image.Empty()) Debug::LogError("Album: cannot draw a card: " + error);
    SpritePtr sprite;
    if (!image.Empty()) {
        sprite = Sprite::Create(Texture2D::FromImage(std::move(image)), {0.5f, 0.5f}, 100);
        sprite->name = "card-" + std::to_string(index);
    }
    return cache[index] = sprite;
}

// Gives each card its colour from its picture number, as soon as the album reports its first page
// (the same frame the cards are made, so they are drawn in colour from the start).
class CardColours final : public Behaviour {
    KORVANE_COMPONENT(CardColours)
  public:
    bool OnMessage(const std::string& name, const std::any&) override {
        if (name != "OnChangeGroup" || done) return false;
        done = true;
        for (const Ref<OstrelTableShape>& item : ShapesTable::shapes) {
            if (!item || item->ID < 1) continue;
            if (auto* image = item->GetComponent<UI::Image>())
                image->sprite = CardSprite(static_cast<size_t>(item->ID - 1) % std::size(kCardColours));
        }
        return false; // the builder hears it too
    }

  private:
    bool done = false;
};

// Plays the page sound when the page in view changes (not for the first page shown).
class PageSound final : public Behaviour {
    KORVANE_COMPONENT(PageSound)
  public:
    bool OnMessage(const std::string& name, const std::any& arg) override {
        if (name != "OnChangeGroup") return false;
        const int* page = std::any_cast<int>(&arg);
        if (page && shown >= 0 && *page != shown) PlayUISound(Sound("assets/sounds/page.wav"));
        if (page) shown = *page;
        return false; // the builder hears it too
    }

  private:
    int shown = -1;
};

GameObject* ItemTemplate() {
    static Ref<GameObject> made;
    if (made) return made.Get();
    GameObject* t = GameObject::CreateTemplate("ShapeItem");
    t->AddComponent<RectTransform>()->SetSizeDelta({300, 250});
    AddImage(t, CardSprite(0))->preserveAspect = false;
    auto* button = AddButton(t, nullptr);
    button->colors.highlightedColor = {1, 1, 1, 1};
    button->colors.pressedColor = {0.86f, 0.86f, 0.86f, 1};
    t->AddComponent<OstrelTableShape>();
    // The picture goes in the card's white middle.
    GameObject* content = UIObject("Content", t->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    content->GetComponent<RectTransform>()->SetOffsetMin({14, 20});
    content->GetComponent<RectTransform>()->SetOffsetMax({-20, -14});
    made = t;
    return t;
}

GameObject* PageTemplate() {
    static Ref<GameObject> made;
    if (made) return made.Get();
    GameObject* t = GameObject::CreateTemplate("ShapesGroup");
    t->tag = "Group";
    t->AddComponent<RectTransform>();
    t->AddComponent<GroupScript>();
    auto* grid = t->AddComponent<UI::GridLayoutGroup>();
    grid->cellSize = {300, 250};
    grid->spacing = {32, 32};
    grid->childAlignment = UI::TextAnchor::MiddleCenter;
    // A page glides as one block: its cards and pictures are composed once and copied as it moves.
    t->AddComponent<CachedLayer>();
    made = t;
    return t;
}

GameObject* PointerTemplate() {
    static Ref<GameObject> made;
    if (made) return made.Get();
    GameObject* t = GameObject::CreateTemplate("GroupPointer");
    t->tag = "Pointer";
    t->AddComponent<RectTransform>();
    AddImage(t, Dot("#album-dot-off", 11), kInk);
    AddButton(t, nullptr)->colors.highlightedColor = {1, 1, 1, 1};
    t->AddComponent<PointerScript>();
    made = t;
    return t;
}

} // namespace

void BuildAlbumScene() {
    DefineLayers();
    AddManagerFactory();
    Camera* camera = MakeCamera(kAlbumBackground);
    BuildCatalogue(); // already read on the way in: then only a copy that goes

    GameObject* shell = GameObject::Create("SceneShell");
    shell->AddComponent<SceneScriptStartup>();
    shell->AddComponent<EscapeScriptEvent>()->leaveTheApplication = true;
    GameObject::Create("UIEvents")->AddComponent<UIScriptEvents>();

    // Pages: a horizontal scroll view between the arrows.
    Transform* shelf = MakeCanvas("AlbumCanvas", camera, "Default", -10);
    GameObject* slider = UIObject("AlbumSlider", shelf, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    slider->GetComponent<RectTransform>()->SetOffsetMin({140, 110});
    slider->GetComponent<RectTransform>()->SetOffsetMax({-140, -112});
    AddImage(slider, nullptr, {1, 1, 1, 0});
    auto* scroll = slider->AddComponent<UI::ScrollRect>();
    scroll->vertical = false;
    GameObject* groups =
        UIObject("Groups", slider->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0});
    auto* groupsGrid = groups->AddComponent<UI::GridLayoutGroup>();
    groupsGrid->constraint = UI::GridLayoutGroup::Constraint::FixedRowCount;
    groupsGrid->constraintCount = 1;
    groupsGrid->childAlignment = UI::TextAnchor::MiddleLeft;
    auto* fitter = groups->AddComponent<UI::ContentSizeFitter>();
    fitter->horizontalFit = UI::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = UI::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = groups->GetComponent<RectTransform>();

    // Controls: the app's mark, arrows, page counter and page dots.
    Transform* ui = MakeCanvas("Canvas", camera, "UI", 0);
    GameObject* mark = UIObject("Logo", ui, {0, 1}, {0, 1}, {0, 1}, {28, -14}, {84, 84});
    AddImage(mark, SvgSprite("assets/logo.svg", 256))->raycastTarget = false;
    GameObject* name = UIObject("AppName", ui, {0, 1}, {0, 1}, {0, 1}, {120, -22}, {300, 70});
    AddText(name, "Crellune", 46, kInk)->alignment = UI::TextAnchor::MiddleLeft;

    auto arrow = [&](const char* objectName, const char* icon, float side,
                     void (ScrollScriptSlider::*turn)()) {
        GameObject* b = UIObject(objectName, ui, {side, 0.5f}, {side, 0.5f}, {0.5f, 0.5f},
                                 {side == 0 ? 72.0f : -72.0f, -4}, {112, 112});
        AddImage(b, SvgSprite(std::string("assets/icons/") + icon + ".svg", 128, 200));
        AddShadow(b, 3, 0.2f);
        AddButton(b, [turn] {
            if (ScrollScriptSlider* s = FindObjectOfType<ScrollScriptSlider>()) (s->*turn)();
        });
        return b;
    };
    GameObject* previous = arrow("PreviousButton", "icon-previous", 0, &ScrollScriptSlider::PreviousGroup);
    GameObject* next = arrow("NextButton", "icon-next", 1, &ScrollScriptSlider::NextGroup);

    GameObject* counter = UIObject("GroupOrder", ui, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 76}, {200, 48});
    auto* counterText = AddText(counter, "", 34, kInk);
    GameObject* dots = UIObject("Pointers", ui, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 32}, {900, 36});
    auto* dotsGrid = dots->AddComponent<UI::GridLayoutGroup>();
    dotsGrid->childAlignment = UI::TextAnchor::MiddleCenter;

    // The builder first: the slider collects the pages it makes when it starts.
    GameObject* tableObject = GameObject::Create("ShapesTable");
    auto* table = tableObject->AddComponent<ShapesTable>();
    table->groupsParent = groups;
    table->pointersParent = dots;
    table->shapeTemplate = ItemTemplate();
    table->shapesGroupTemplate = PageTemplate();
    table->pointerTemplate = PointerTemplate();
    table->shapesPerGroup = kPicturesPerPage;
    table->columnsPerGroup = kColumns;
    tableObject->AddComponent<PageSound>();
    tableObject->AddComponent<CardColours>();

    auto* pager = slider->AddComponent<ScrollScriptSlider>();
    pager->groupsGridLayout = groupsGrid;
    pager->scrollContent = groups->GetComponent<RectTransform>();
    pager->pointersGridLayout = dotsGrid;
    pager->nextButton = next;
    pager->previousButton = previous;
    pager->currentGroupText = counterText;
    pager->pointerEnabled = Dot("#album-dot-on", 15);
    pager->pointerDisabled = Dot("#album-dot-off", 11);
    pager->callBackHolder = tableObject;
    Ref<ScrollScriptSlider> pagerRef = pager;
    auto* drag = slider->AddComponent<UI::EventTrigger>();
    drag->Get(UI::EventTriggerType::BeginDrag).AddPersistentListener([pagerRef](UI::PointerEventData&) {
        if (pagerRef) pagerRef->OnDragBegin();
    });
    drag->Get(UI::EventTriggerType::EndDrag).AddPersistentListener([pagerRef](UI::PointerEventData&) {
        if (pagerRef) pagerRef->OnDragEnd();
    });

    // The back key's question. Yes ends the app the ordinary way (the frame loop stops and
    // everything is taken down); no puts the question away.
    ConfirmDialogContent leave;
    leave.name = "ExitConfirmDialog";
    leave.question = "Leave Crellune?";
    leave.picture = "icon-home";
    leave.onYes = [](GameObject*) {
        Debug::Log("Exit Confirm Dialog : Yes button clicked");
        Application::Quit();
    };
    leave.onNo = [](GameObject* button) {
        if (auto* dialog = button ? button->GetComponentInParent<ConfirmScriptDialog>() : nullptr)
            dialog->Hide();
    };
    BuildConfirmDialog(ui, leave);

    AddPointerCursor();
}

} // namespace Korvane::Crellune::Logic
