/*
 * Checks the picture catalogue that outlives its scene, and the number an album item takes from
 * its object name. The fixture registers two scenes that each build a manager of their own, one
 * with five pictures and one with two, so the count tells which manager is alive. Loading scenes
 * and stepping the engine drive the objects, and the results are read through the static instance
 * or from the components.
 */
#include "game/album/ShapesManager.h"

#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/album/OstrelTableShape.h"

using namespace Korvane::Engine;
using Korvane::Crellune::Logic::OstrelTableShape;
using Korvane::Crellune::Logic::ShapesManager;

namespace {

// Each scene brings its own manager with its own catalogue of `count` pictures.
void BuildSceneWithManager(int count) {
    auto* manager = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
    for (int i = 0; i < count; ++i)
        manager->shapes.push_back({true, GameObject::CreateTemplate("picture-" + std::to_string(i))});
}

class ShapesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::RegisterScene("AlbumTest", [] { BuildSceneWithManager(5); });
        SceneManager::RegisterScene("GameTest", [] { BuildSceneWithManager(2); });
    }
    // Declared before the engine, which keeps its address: members are destroyed in reverse order,
    // so the input outlives the engine.
    ScriptedInput input;
    Runtime engine{&input};
};

} // namespace

TEST_F(ShapesManagerTest, TheFirstManagerSurvivesAndKeepsTheSelection) {
    engine.LoadSceneNow("AlbumTest");
    ShapesManager* first = ShapesManager::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Count(), 5);
    EXPECT_EQ(first->lastSelectedShape, 0);
    // Differs from the starting value of 0, so a manager that was replaced or reset would show.
    first->lastSelectedShape = 3;

    for (const char* scene : {"GameTest", "AlbumTest", "GameTest"}) {
        engine.LoadSceneNow(scene);
        engine.Step(1 / 60.f);
        EXPECT_EQ(ShapesManager::instance.Get(), first) << scene;
        EXPECT_EQ(FindObjectsOfType<ShapesManager>().size(), 1u) << scene;
        EXPECT_EQ(first->Count(), 5) << scene;
        EXPECT_EQ(first->lastSelectedShape, 3) << scene;
    }
}

TEST_F(ShapesManagerTest, AFreshEngineStartsWithoutAManager) {
    EXPECT_FALSE(ShapesManager::instance); // the last test's manager died with its engine
    engine.LoadSceneNow("GameTest");
    ASSERT_TRUE(ShapesManager::instance);
    EXPECT_EQ(ShapesManager::instance->Count(), 2);
    // With two pictures the valid indices are 0 and 1; 2 is the first past the end, and both bad
    // indices give null.
    EXPECT_EQ(ShapesManager::instance->ShapeAt(2), nullptr);
    EXPECT_EQ(ShapesManager::instance->ShapeAt(-1), nullptr);
    EXPECT_NE(ShapesManager::instance->ShapeAt(1), nullptr);
}

TEST_F(ShapesManagerTest, AlbumItemsReadTheirNumberFromTheirNameOnlyWhenUnset) {
    auto* byHand = GameObject::Create("Shape-7")->AddComponent<OstrelTableShape>();
    auto* built = GameObject::Create("Shape-3")->AddComponent<OstrelTableShape>();
    built->ID = 7;
    auto* longer = GameObject::Create("Shape-12-copy")->AddComponent<OstrelTableShape>();
    auto* unnamed = GameObject::Create("Bunny")->AddComponent<OstrelTableShape>();
    auto* notNumber = GameObject::Create("Shape-x")->AddComponent<OstrelTableShape>();
    // The names are read during the step, not when the component is added, so setting ID to 7
    // above comes early enough to win over the 3 in "Shape-3".
    LogCapture log;
    engine.Step(1 / 60.f);
    EXPECT_EQ(byHand->ID, 7);
    EXPECT_EQ(built->ID, 7);
    EXPECT_EQ(longer->ID, 12);
    EXPECT_EQ(unnamed->ID, -1);
    EXPECT_EQ(notNumber->ID, -1);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no picture number"), 2);
}
