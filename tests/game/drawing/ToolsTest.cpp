// Tools, tool contents and thickness choices: building the content buttons, choosing contents and
// tools, tool icons following the chosen index, and colouring the thickness choices.
#include <cmath>

#include "engine/ui/Text.h"
#include "game/drawing/DrawingRig.h"

namespace Korvane::Crellune::Logic::Testing {
namespace {

using Engine::Color;
using Engine::LogLevel;

// Adds nothing to DrawingRig except a suite name of its own. Tests that need a manager make the
// tools first, then call AddManager and Step, because start-up acts on the state prepared before
// that first Step.
class ToolsTest : public DrawingRig {};

// Compares channel by channel, so a failure names the channel, and allows only the few last-place
// units of EXPECT_FLOAT_EQ.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// The five tools cover the ways an icon can react to index 4: the current tool and two others with
// eight contents follow it, a cursor tool stays as it was, and a tool with three contents has
// nothing at that index.
TEST_F(ToolsTest, PickingTheFifthColourMakesEveryToolShowItsFifthContent) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 8);
    Tool* b = MakeTool("CrayonB", ToolFeature::Line, 8);
    Tool* c = MakeTool("Bucket", ToolFeature::Fill, 8);
    Tool* pen = MakeTool("Pen", ToolFeature::Line, 8, /*useAsCursor=*/true);
    Tool* shorter = MakeTool("Short", ToolFeature::Line, 3);
    AddManager(a);
    // Start-up has to run before the click: it puts built buttons in place of the templates in
    // contents, and it applies index 0 first, which is why Short ends up showing c0 and not its
    // original icon.
    Step();

    // The content buttons' own click handler reaches the hub, which selects the content.
    ContentOf(a, 4)->GetComponent<Engine::UI::Button>()->onClick.Invoke();

    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(a, 4));
    EXPECT_EQ(a->selectedContentIndex, 4);
    EXPECT_EQ(SpriteName(IconOf(a)), "CrayonA/c4");
    EXPECT_EQ(SpriteName(IconOf(b)), "CrayonB/c4");
    EXPECT_EQ(SpriteName(IconOf(c)), "Bucket/c4");
    EXPECT_EQ(SpriteName(IconOf(pen)), "Pen-icon") << "a cursor tool keeps its icon";
    EXPECT_EQ(SpriteName(IconOf(shorter)), "Short/c0") << "a tool without a fifth content keeps its icon";
    EXPECT_EQ(b->selectedContentIndex, 0) << "only the current tool's index moves";
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "CrayonA/c4");
    EXPECT_FALSE(RunScale(ContentOf(a, 0)));
    EXPECT_TRUE(RunScale(ContentOf(a, 4)));
}

TEST_F(ToolsTest, StartUpShowsEveryToolsContentAtTheCurrentToolsIndex) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 8);
    Tool* b = MakeTool("CrayonB", ToolFeature::Line, 8);
    Tool* pen = MakeTool("Pen", ToolFeature::Line, 8, true);
    Tool* shorter = MakeTool("Short", ToolFeature::Line, 3);
    // Set before the manager starts, because start-up takes the content and the other tools' icons
    // from this index. Index 5 exists among the eight contents of CrayonB but not among the three
    // of Short, whose original icon therefore stays.
    a->selectedContentIndex = 5;
    AddManager(a);
    Step();

    EXPECT_TRUE(RunScale(a));
    EXPECT_EQ(SpriteName(IconOf(a)), "CrayonA/c5");
    EXPECT_EQ(SpriteName(IconOf(b)), "CrayonB/c5");
    EXPECT_EQ(SpriteName(IconOf(pen)), "Pen-icon");
    EXPECT_EQ(SpriteName(IconOf(shorter)), "Short-icon");
    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(a, 5));
    EXPECT_TRUE(RunScale(ContentOf(a, 5)));
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "CrayonA/c5") << "the content is the cursor picture";
}

// The current content and the cursor picture are separate results: content 2 of the pen does
// become current, yet with useAsCursor set its sprite is not copied to the cursor.
TEST_F(ToolsTest, StartingWithACursorToolLeavesItsContentOutOfTheCursor) {
    Tool* pen = MakeTool("Pen", ToolFeature::Line, 3, /*useAsCursor=*/true);
    pen->selectedContentIndex = 2;
    AddManager(pen);
    Step();
    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(pen, 2));
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "<none>");
}

TEST_F(ToolsTest, ContentButtonsAreBuiltUnderTheContainerNamedRotatedAndOnlyTheCurrentToolsShown) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 3);
    Tool* b = MakeTool("Bucket", ToolFeature::Fill, 2);
    // The second tool differs from the first in rotation and shadow, so a value taken from the
    // wrong tool shows up. The first keeps what it was made with, 135 degrees and a shadow.
    b->contentRotation = 0;
    b->enableContentsShadow = false;
    AddManager(a);
    Step();

    ASSERT_EQ(container->childCount(), 5);
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject* built = a->contents[size_t(i)]->gameObject();
        EXPECT_FALSE(built->IsTemplate());
        EXPECT_EQ(built->transform()->parent(), container);
        EXPECT_EQ(built->name, "c" + std::to_string(i));
        EXPECT_TRUE(built->activeSelf());
        EXPECT_NEAR(built->transform()->eulerAngles().z, 135.0f, 1e-3f);
        EXPECT_TRUE(built->GetComponent<Engine::UI::Shadow>()->enabled());
    }
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject* built = b->contents[size_t(i)]->gameObject();
        EXPECT_FALSE(built->activeSelf());
        EXPECT_NEAR(built->transform()->eulerAngles().z, 0.0f, 1e-3f);
    }

    auto* grid = container->GetComponent<Engine::UI::GridLayoutGroup>();
    EXPECT_EQ(grid->cellSize, (Engine::Vector2{90, 115}));
    EXPECT_EQ(grid->spacing, (Engine::Vector2{0, 10}));

    // Changed before the click, since choosing a tool is what copies its cell size into the grid.
    // The grid sits on the container that both tools share, so it has to be updated on a switch.
    b->sliderContentsCellSize = {64, 64};
    hub->ToolClickEvent(b);
    EXPECT_EQ(grid->cellSize, (Engine::Vector2{64, 64}));
    EXPECT_FALSE(a->contents[0]->gameObject()->activeSelf());
    EXPECT_TRUE(b->contents[0]->gameObject()->activeSelf());
    EXPECT_FALSE(b->contents[0]->GetComponent<Engine::UI::Shadow>()->enabled());
}

// Three alpha rules meet here: the counter takes the colour with its own alpha of 0.7, an unchosen
// thickness gets alpha 1, and the current one, Mid, gets 0.5. The content's 0.7 must not reach the
// thickness choices.
TEST_F(ToolsTest, PickingAContentColoursTheCounterAndTheThicknessChoices) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 3);
    ThicknessSize* thin = MakeThickness("Thin", 0.025f);
    ThicknessSize* mid = MakeThickness("Mid", 0.05f);
    ThicknessSize* wide = MakeThickness("Wide", 0.1f);
    Engine::GameObject* counter = Engine::GameObject::Create("ShapeOrder");
    counter->AddComponent<Engine::UI::RectTransform>();
    ShapesCanvas::shapeOrder = counter->AddComponent<Engine::UI::Text>();
    AddManager(a);
    manager->thicknessSizeImages = {thin->GetComponent<Engine::UI::Image>(), mid->GetComponent<Engine::UI::Image>(),
                                    wide->GetComponent<Engine::UI::Image>()};
    manager->currentThickness = mid;
    Step();

    // The content's colour is its first colour key's, alpha included.
    ToolScriptContent* pick = ContentOf(a, 2);
    // Recoloured after start-up and before the click, so the expected colours appear only if the
    // click reads the key at that moment.
    pick->gradientColor.colorKeys[0].color = {0.2f, 0.4f, 0.6f, 0.7f};
    hub->ToolContentClickEvent(pick);

    ExpectColor(ShapesCanvas::shapeOrder->color, {0.2f, 0.4f, 0.6f, 0.7f});
    ExpectColor(thin->GetComponent<Engine::UI::Image>()->color, {0.2f, 0.4f, 0.6f, 1});
    ExpectColor(mid->GetComponent<Engine::UI::Image>()->color, {0.2f, 0.4f, 0.6f, 0.5f});
    ExpectColor(wide->GetComponent<Engine::UI::Image>()->color, {0.2f, 0.4f, 0.6f, 1});
}

TEST_F(ToolsTest, ThicknessChoiceCountsOnlyForALineTool) {
    struct Case {
        ToolFeature feature;
        bool taken;
    };
    const Case cases[] = {{ToolFeature::Line, true}, {ToolFeature::Fill, false}, {ToolFeature::Stamp, false},
                          {ToolFeature::Hand, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.feature));
        Tool* tool = MakeTool("Tool", c.feature, 2);
        ThicknessSize* thin = MakeThickness("Thin", 0.025f);
        ThicknessSize* wide = MakeThickness("Wide", 0.1f);
        AddManager(tool);
        manager->thicknessSizeImages = {thin->GetComponent<Engine::UI::Image>(), wide->GetComponent<Engine::UI::Image>()};
        manager->currentThickness = thin;
        Step();
        Color before = wide->GetComponent<Engine::UI::Image>()->color;

        hub->ThicknessSizeEvent(wide);

        EXPECT_EQ(manager->currentThickness.Get(), c.taken ? wide : thin);
        float wideAlpha = wide->GetComponent<Engine::UI::Image>()->color.a;
        if (c.taken) {
            EXPECT_FLOAT_EQ(wideAlpha, 0.5f);
        } else {
            ExpectColor(wide->GetComponent<Engine::UI::Image>()->color, before);
        }
        // Each pass makes its own tool and manager, so the old pair is destroyed and a Step run
        // before the next pass begins. The two thickness objects stay; the next manager is given
        // its own image list.
        Engine::Destroy(tool->gameObject());
        Engine::Destroy(manager->gameObject());
        Step();
    }
}

TEST_F(ToolsTest, SwitchingToAToolWithoutContentsKeepsTheOldContentAndCursorPicture) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 3);
    Tool* hand = MakeTool("Hand", ToolFeature::Hand, 0);
    AddManager(a);
    Step();
    // Content 1 is chosen first because content 0 is the start-up choice: finding c1 afterwards
    // shows that the switch left the content alone and did not fall back to the first.
    hub->ToolContentClickEvent(ContentOf(a, 1));

    hub->ToolClickEvent(hand);

    for (int i = 0; i < 3; ++i) EXPECT_FALSE(a->contents[size_t(i)]->gameObject()->activeSelf());
    EXPECT_EQ(manager->currentTool.Get(), hand);
    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(a, 1));
    EXPECT_EQ(SpriteName(manager->currentCursorSprite), "CrayonA/c1");
    EXPECT_FALSE(RunScale(a));
    EXPECT_TRUE(RunScale(hand));
}

TEST_F(ToolsTest, MissingContainerToolOrContentIsLoggedOnce) {
    {
        Tool* a = MakeTool("CrayonA", ToolFeature::Line, 2);
        // The container reference is cleared on the returned manager before Step, so start-up
        // already finds no parent and leaves the templates in contents as they are.
        AddManager(a)->toolContentsParent.Reset();
        Step();
        EXPECT_EQ(log.Count(LogLevel::Info, "toolContentsParent is undefined"), 1);
        EXPECT_EQ(container->childCount(), 0);
        EXPECT_TRUE(a->contents[0]->gameObject()->IsTemplate()) << "nothing was built";
    }
    // Clearing between the cases keeps a message from an earlier manager from satisfying the next
    // check.
    log.Clear();
    {
        AddManager(nullptr);
        Step();
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Current tool is undefined"));
    }
    log.Clear();
    {
        Tool* empty = MakeTool("Empty", ToolFeature::Fill, 0);
        AddManager(empty);
        Step();
        EXPECT_TRUE(log.Contains(LogLevel::Info, "currentToolContent is undefined"));
    }
}

TEST_F(ToolsTest, ContentEntriesThatCannotBeBuiltAreReportedOncePerToolAndSkipped) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 4);
    Tool* b = MakeTool("Bucket", ToolFeature::Fill, 2);
    // DestroyImmediate takes the component off before start-up runs, while the object stays and
    // can be reported by its name, "c1". The entry reset next has no object left, so it is
    // reported by position, counted from one: index 3 becomes entry 4.
    Engine::DestroyImmediate(a->contents[1]->GetComponent<ToolScriptContent>());
    a->contents[3].Reset();
    AddManager(a);
    Step();

    EXPECT_EQ(log.Count(LogLevel::Warning, "has contents without a ToolScriptContent"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Tool \"CrayonA\" has contents without a ToolScriptContent, not shown: \"c1\", entry 4 (empty)"));
    EXPECT_TRUE(a->contents[1]->gameObject()->IsTemplate()) << "neither built nor shown";
    EXPECT_EQ(container->childCount(), 4) << "a's c0 and c2, b's two";
    // Skipped entries keep their slots: c2 is still index 2 although it is only the second button
    // built for its tool. Indices must stay aligned, as the same index picks the other tools'
    // icons.
    hub->ToolContentClickEvent(ContentOf(a, 2));
    EXPECT_EQ(a->selectedContentIndex, 2);
    EXPECT_EQ(SpriteName(IconOf(b)), "Bucket/c0") << "b has no third content";
}

TEST_F(ToolsTest, ChoosingAContentWithNoneCurrentAndColouringWithNoThicknessDoNotFail) {
    Tool* a = MakeTool("CrayonA", ToolFeature::Line, 3);
    ThicknessSize* thin = MakeThickness("Thin", 0.025f);
    ThicknessSize* wide = MakeThickness("Wide", 0.1f);
    a->selectedContentIndex = -1; // nothing is chosen at start
    AddManager(a);
    manager->thicknessSizeImages = {thin->GetComponent<Engine::UI::Image>(), wide->GetComponent<Engine::UI::Image>()};
    Step();
    ASSERT_FALSE(manager->currentToolContent);
    ASSERT_FALSE(manager->currentThickness);

    // There is no previous content to unmark and no current thickness to mark, and the call has to
    // cope with both.
    manager->SelectToolContent(ContentOf(a, 2));

    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(a, 2));
    EXPECT_EQ(a->selectedContentIndex, 2);
    EXPECT_TRUE(RunScale(ContentOf(a, 2)));
    // With no current thickness every choice takes the colour and none is marked.
    ExpectColor(thin->GetComponent<Engine::UI::Image>()->color, PaletteColor(2));
    ExpectColor(wide->GetComponent<Engine::UI::Image>()->color, PaletteColor(2));

    // A null content is ignored: the choice made above stays.
    manager->SelectToolContent(nullptr);
    EXPECT_EQ(manager->currentToolContent.Get(), ContentOf(a, 2));
}

TEST_F(ToolsTest, ThicknessSelectionLookIsHalfTransparentAndKeepsTheColour) {
    ThicknessSize* t = MakeThickness("Thin", 0.025f);
    auto* image = t->GetComponent<Engine::UI::Image>();
    image->color = {0.3f, 0.6f, 0.9f, 1};
    // The mark lives in the alpha alone, 0.5 when selected and 1 when not. Selection and colouring
    // therefore share one image colour, and colouring has to leave the current choice at 0.5
    // again.
    t->EnableSelection();
    ExpectColor(image->color, {0.3f, 0.6f, 0.9f, 0.5f});
    t->DisableSelection();
    ExpectColor(image->color, {0.3f, 0.6f, 0.9f, 1});
}

} // namespace
} // namespace Korvane::Crellune::Logic::Testing
