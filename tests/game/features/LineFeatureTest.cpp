// The line feature through the game manager's dispatch: a stroke's life from press to release,
// taps, the stacking rule with fills and stamps, and the presses that cannot draw.
#include "game/features/StrokeRig.h"

using namespace GameStateTest;

namespace {

// Adds nothing to StrokeScene; the separate type gives these tests their own suite name.
class LineFeatureTest : public StrokeScene {};

TEST_F(LineFeatureTest, ADragBecomesAConfiguredStrokeOfThePictureAndLosesItsScript) {
    lineTool->lineThicknessFactor = 1.5f;
    lineTool->lineTextureMode = LineTextureMode::Tile;
    // Two different colour stops, so a stroke that took just the first colour would fail the
    // comparison below.
    Gradient blend;
    blend.SetKeys({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {1, 1}});
    red->gradientColor = blend;
    auto shared = Material::Create(Shader::Find("Sprites/Default"));
    lineTool->drawMaterial = shared;

    Press({-2, 1});
    // The script is gone after the release, so this pointer is used only up to that point. Later
    // checks go through the stroke's object.
    LineScript* line = manager->GetComponent<LineFeature>()->GetCurrentLine();
    ASSERT_TRUE(line);
    EXPECT_TRUE(manager->CursorZoomOutput->gameObject()->activeSelf());
    EXPECT_EQ(manager->GetLinesCount(), 1);
    MoveTo({-1, 1});
    MoveTo({0, 1.5f});
    EXPECT_EQ(line->GetPointsCount(), 3);
    Release();

    std::vector<GameObject*> strokes = Placed(0, "Line");
    ASSERT_EQ(strokes.size(), 1u);
    GameObject* stroke = strokes[0];
    auto* renderer = stroke->GetComponent<LineRenderer>();
    EXPECT_FALSE(stroke->GetComponent<LineScript>()) << "a finished stroke carries no behaviour";
    EXPECT_EQ(renderer->material, shared);
    EXPECT_EQ(renderer->colorGradient, blend) << "strokes take the whole gradient";
    // A thickness factor of 1.5 gives a width of 0.15.
    EXPECT_FLOAT_EQ(renderer->startWidth, 0.15f);
    EXPECT_FLOAT_EQ(renderer->endWidth, 0.15f);
    EXPECT_EQ(renderer->textureMode, LineTextureMode::Tile);
    EXPECT_EQ(renderer->numCapVertices, 6);
    EXPECT_EQ(renderer->GetPosition(0), Vector3(-2, 1, 0));
    EXPECT_EQ(renderer->GetPosition(renderer->positionCount() - 1), Vector3(0, 1.5f, 0));
    EXPECT_GT(renderer->positionCount(), 3) << "smoothed";
    EXPECT_FALSE(manager->CursorZoomOutput->gameObject()->activeSelf());
    EXPECT_FALSE(GameScriptManager::interactable);
    EXPECT_EQ(cat->GetHistory()->Pool().back().transform.Get(), stroke->transform());
}

// The texture sits on the material itself, so strokes of such a tool cannot share one the way the
// strokes of a plain tool share drawMaterial.
TEST_F(LineFeatureTest, ARepeatedTextureToolGivesEveryStrokeItsOwnTexturedSquareEndedMaterial) {
    lineTool->repeatedTexture = true;
    red->sprite = Sprite::Create(Texture2D::Create(8, 8));
    Stroke({{-2, 0}, {-1, 0}, {0, 0}});
    Stroke({{-2, 2}, {-1, 2}, {0, 2}});
    std::vector<GameObject*> strokes = Placed(0, "Line");
    ASSERT_EQ(strokes.size(), 2u);
    auto* a = strokes[0]->GetComponent<LineRenderer>();
    auto* b = strokes[1]->GetComponent<LineRenderer>();
    EXPECT_NE(a->material, b->material);
    EXPECT_EQ(a->material->mainTexture, red->sprite->texture());
    EXPECT_EQ(a->numCapVertices, 0);
    EXPECT_EQ(a->material->shader->name(), "Sprites/Default");
}

// A stroke with at most two stored points counts as a tap: round ends turn it into a two-position
// dot, square ends discard it. From three points on it is kept with either kind of end.
TEST_F(LineFeatureTest, TapsLeaveADotOrNothingAsTheToolsEndsSay) {
    struct Case {
        const char* name;
        std::vector<Vector2> points; // the press, then one frame each
        bool roundedEdges;
        bool kept;
        int positions; // of the kept stroke
    };
    // The second point is stored however near it is, and later ones need a distance of 0.05. So x
    // = 1, 1.03, 1.06 stores two points and is still a tap, while 1, 1.1, 1.2 stores three. A
    // positions value of -1 stands for a smoothed stroke with more than two positions.
    const Case cases[] = {
        {"one frame, round", {{1, 1}}, true, true, 2},
        {"one frame, square", {{1, 1}}, false, false, 0},
        {"held still, round", {{1, 1}, {1, 1}, {1, 1}}, true, true, 2},
        {"a second point within reach, round", {{1, 1}, {1.03f, 1}, {1.06f, 1}}, true, true, 2},
        {"a second point within reach, square", {{1, 1}, {1.03f, 1}, {1.06f, 1}}, false, false, 0},
        {"three points, square", {{1, 1}, {1.1f, 1}, {1.2f, 1}}, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (GameObject* old : Placed(0, "Line"))
            DestroyImmediate(old);
        cat->GetHistory()->CleanPool();
        // Starting at 4 shows both outcomes: a kept stroke moves the counter to 5, and a discarded
        // one must leave it at 4. The last part's order is set below that so it cannot decide the
        // result.
        cat->currentSortingOrder = 4;
        cat->lastPartSortingOrder = 0;
        lineTool->roundedEdges = c.roundedEdges;
        Stroke(c.points);
        std::vector<GameObject*> strokes = Placed(0, "Line");
        ASSERT_EQ(strokes.size(), c.kept ? 1u : 0u);
        EXPECT_EQ(cat->GetHistory()->GetPoolSize(), c.kept ? 1 : 0);
        EXPECT_EQ(cat->currentSortingOrder, c.kept ? 5 : 4);
        if (!c.kept) continue;
        auto* renderer = strokes[0]->GetComponent<LineRenderer>();
        if (c.positions == 2) {
            ASSERT_EQ(renderer->positionCount(), 2);
            EXPECT_EQ(renderer->GetPosition(0), Vector3(1, 1, 0));
            // The dot's second position lies 0.015 to the left of and below the first, so the line
            // has a length and a direction.
            EXPECT_EQ(renderer->GetPosition(1), Vector3(1 - 0.015f, 1 - 0.015f, 0));
        } else {
            EXPECT_GT(renderer->positionCount(), 2);
        }
    }
}

// Fills, strokes and stamps interleaved: every action lies above the earlier ones, undo and redo
// move the objects back and forth, and a new action after undos drops the undone ones for good.
TEST_F(LineFeatureTest, StrokesStampsAndFillsStackInTheOrderTheyWereMadeThroughUndoAndRedo) {
    // The numbers beside the actions are the expected orders. A fill goes one above
    // currentSortingOrder and is noted in lastPartSortingOrder; a stroke or stamp goes one above
    // the higher of the two. The second stroke thus gets 5, because the tail fill at 4 lies above
    // the first stamp at 3.
    UseFillTool();
    Tap({2, 0}); // nose: 1, lastPart 1
    UseLineTool();
    Stroke({{-1, -1}, {0, -1}, {1, -1}}); // 2
    UseStampTool();
    Tap({0, 1}); // 3
    UseFillTool();
    Tap({4, 0}); // tail: 4, lastPart 4
    UseLineTool();
    Stroke({{-1, 2}, {0, 2}, {1, 2}}); // 5
    UseStampTool();
    Tap({0, 2}); // 6

    // These pointers are collected before any undo. An undone object is only deactivated, so they
    // can still be read while its element can be redone.
    std::vector<GameObject*> strokes = Placed(0, "Line"), stamps = Placed(0, "Stamp");
    ASSERT_EQ(strokes.size(), 2u);
    ASSERT_EQ(stamps.size(), 2u);
    EXPECT_EQ(PartOf(0, "nose")->GetComponent<SpriteRenderer>()->sortingOrder, 1);
    EXPECT_EQ(OrderOf(strokes[0]), 2);
    EXPECT_EQ(OrderOf(stamps[0]), 3);
    EXPECT_EQ(PartOf(0, "tail")->GetComponent<SpriteRenderer>()->sortingOrder, 4);
    EXPECT_EQ(OrderOf(strokes[1]), 5);
    EXPECT_EQ(OrderOf(stamps[1]), 6);
    History* history = cat->GetHistory();
    ASSERT_EQ(history->GetPoolSize(), 6);

    history->UnDo();
    history->UnDo();
    history->UnDo(); // the tail fill
    EXPECT_FALSE(stamps[1]->activeSelf());
    EXPECT_FALSE(strokes[1]->activeSelf());
    // The tail is the third part and has order 3 in the picture itself; that it equals the first
    // stamp's order is a coincidence of the numbers.
    EXPECT_EQ(PartOf(0, "tail")->GetComponent<SpriteRenderer>()->sortingOrder, 3)
        << "back to its first order";
    history->Redo(); // the tail again
    EXPECT_EQ(PartOf(0, "tail")->GetComponent<SpriteRenderer>()->sortingOrder, 4);
    history->Redo();
    EXPECT_TRUE(strokes[1]->activeSelf());
    EXPECT_EQ(OrderOf(strokes[1]), 5);

    // A stroke now, with the last stamp still undone, drops that stamp and lies above everything.
    UseLineTool();
    Stroke({{-1, 3}, {0, 3}, {1, 3}});
    engine.Step(1 / 60.f);
    EXPECT_EQ(Placed(0, "Stamp").size(), 1u);
    std::vector<GameObject*> now = Placed(0, "Line");
    ASSERT_EQ(now.size(), 3u);
    // Undo does not lower the counter. The dropped stamp had raised it to 6, so this stroke gets 7
    // and order 6 stays unused.
    EXPECT_EQ(OrderOf(now[2]), 7);
    // Six elements, one of them undone: the new stroke removes that one and adds its own, so the
    // size is six again.
    EXPECT_EQ(history->GetPoolSize(), 6);
}

// A stroke belongs to the picture it was started on: stepping to the next picture while drawing
// does not move its release, its history element or its order to the other picture.
TEST_F(LineFeatureTest, AStrokeStaysWithThePictureItWasStartedOnWhenThePictureChangesMidStroke) {
    // Square ends make the single-point press at the end a discarded tap. That is the path where a
    // mix-up of pictures would remove the wrong element.
    lineTool->roundedEdges = false;
    Stroke({{-1, 0}, {0, 0}, {1, 0}}); // a kept stroke on the cat first
    ShapesManager* shapes = Catalogue();
    DrawingContents* dog = StateAt(1);
    // Setting the index directly switches pictures without a key press, so that both start with
    // one finished stroke.
    shapes->lastSelectedShape = 1;
    Stroke({{-1, 0}, {0, 0}, {1, 0}}); // and on the dog
    shapes->lastSelectedShape = 0;
    ASSERT_EQ(dog->GetHistory()->GetPoolSize(), 1);

    Press({2, 2});
    // The press has already started a stroke on the cat; this key makes the dog the shown picture
    // before the release.
    input.Key(KeyCode::RightArrow);
    engine.Step(1 / 60.f);
    ASSERT_EQ(shapes->lastSelectedShape, 1);
    Release(); // one point: a square-ended tap, taken back

    // Had the release gone by the picture now shown, the dog would have lost its element and the
    // cat would still have two.
    EXPECT_EQ(cat->GetHistory()->GetPoolSize(), 1);
    EXPECT_EQ(cat->currentSortingOrder, 1);
    EXPECT_EQ(Placed(0, "Line").size(), 1u);
    EXPECT_EQ(dog->GetHistory()->GetPoolSize(), 1) << "the other picture keeps its own element";
    EXPECT_EQ(dog->currentSortingOrder, 1);
    EXPECT_TRUE(dog->GetHistory()->Pool()[0].transform) << "and its stroke";
}

// Without a drawing camera the stroke never gets a point: the press is taken back completely.
TEST_F(LineFeatureTest, AStrokeWithoutPointsIsTakenBackLikeADiscardedTap) {
    manager->drawCamera.Reset();
    // A value other than zero tells a restored counter from one that was merely reset.
    cat->currentSortingOrder = 2;
    Stroke({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(Placed(0, "Line").empty());
    EXPECT_EQ(cat->GetHistory()->GetPoolSize(), 0);
    EXPECT_EQ(cat->currentSortingOrder, 2);
    EXPECT_FALSE(manager->CursorZoomOutput->gameObject()->activeSelf());
}

// Each case breaks one precondition, presses, checks that no stroke, script, history element or
// order came of it, and then repairs the set-up.
TEST_F(LineFeatureTest, APressThatCannotDrawMakesNothing) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"no tool", [&] { manager->currentTool.Reset(); }},
        {"no stroke template", [&] { manager->lineTemplate.Reset(); }},
        {"a template without LineScript",
         [&] {
             // Has the renderer but lacks the script, so a check that only asks for a template
             // would let it through.
             GameObject* bare = GameObject::CreateTemplate("Bare");
             bare->AddComponent<LineRenderer>();
             manager->lineTemplate = bare;
         }},
        {"a textured tool whose content has no sprite", [&] { lineTool->repeatedTexture = true; }},
        {"a textured tool without a content",
         [&] {
             lineTool->repeatedTexture = true;
             manager->currentToolContent.Reset();
         }},
        {"no drawing state for the picture shown", [&] { Catalogue()->lastSelectedShape = 7; }},
    };
    // Kept as a copy because some cases reset or replace the manager's own reference.
    const Ref<GameObject> lineTemplate = manager->lineTemplate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // Calls the feature directly, so the refusal has to come from the feature and not from the
        // manager's dispatch.
        manager->GetComponent<LineFeature>()->OnClickBegan(*manager, manager->GetPointerSample());
        EXPECT_FALSE(manager->GetComponent<LineFeature>()->GetCurrentLine());
        EXPECT_TRUE(FindObjectsOfType<LineScript>().empty());
        EXPECT_EQ(cat->GetHistory()->GetPoolSize(), 0);
        EXPECT_EQ(cat->currentSortingOrder, 0);
        // Back to a working set-up for the next case.
        manager->lineTemplate = lineTemplate;
        Catalogue()->lastSelectedShape = 0;
        lineTool->repeatedTexture = false;
        // Selects the tool and content again, which some cases have cleared. The stroke drawn next
        // shows that a refused press does not block later ones.
        UseLineTool();
        Stroke({{0, 0}, {1, 0}, {2, 0}});
        EXPECT_EQ(Placed(0, "Line").size(), 1u);
        for (GameObject* old : Placed(0, "Line"))
            DestroyImmediate(old);
        cat->GetHistory()->CleanPool();
        cat->currentSortingOrder = 0;
    }
}

// On a touch device a second finger ends the stroke as drawn, without its release.
TEST_F(LineFeatureTest, ASecondFingerLeavesTheStrokeAsDrawnAndAddsNoMorePoints) {
    // The flag is static and outlives this test, so the last statement sets it back for the tests
    // that follow.
    Input::SetMobilePlatform(true);
    const Vector2 a = ScreenAt({0, 0}), b = ScreenAt({1, 0}), c = ScreenAt({2, 0});
    input.TouchDown(0, a.x, a.y);
    // The touch is sent as raw input, so the test itself allows interaction before the frame that
    // handles it.
    GameScriptManager::interactable = true;
    engine.Step(1 / 60.f);
    input.TouchMove(0, b.x, b.y);
    engine.Step(1 / 60.f);
    LineScript* line = manager->GetComponent<LineFeature>()->GetCurrentLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetPointsCount(), 2);
    input.TouchDown(1, c.x, c.y);
    engine.Step(1 / 60.f);
    EXPECT_FALSE(manager->GetComponent<LineFeature>()->GetCurrentLine());
    // The first finger is still down and moves a full unit, far beyond the point spacing. Only the
    // ended stroke keeps this from becoming a third point.
    input.TouchMove(0, c.x, c.y);
    input.TouchUp(1, c.x, c.y);
    engine.Step(1 / 60.f);
    input.TouchUp(0, c.x, c.y);
    engine.Step(1 / 60.f);
    // The script can still be read here: it is the release that removes it, and this stroke never
    // had one.
    EXPECT_EQ(line->GetPointsCount(), 2);
    EXPECT_EQ(Placed(0, "Line").size(), 1u);
    // Two points smooth to three positions, while a dot would have two.
    EXPECT_EQ(line->GetComponent<LineRenderer>()->positionCount(), 3) << "not turned into a dot";
    Input::SetMobilePlatform(false);
}

} // namespace
