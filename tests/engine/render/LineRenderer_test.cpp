#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

TEST(LineRenderer, PositionsChangeTheVersionOnlyWhenTheyChange) {
    ScriptedInput input;
    Runtime engine{&input};
    auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
    uint64_t v = lr->positionsVersion();
    lr->SetPositionCount(2);
    EXPECT_EQ(lr->positionCount(), 2);
    EXPECT_NE(lr->positionsVersion(), v);
    v = lr->positionsVersion();
    lr->SetPosition(1, {1, 2, 0});
    EXPECT_EQ(lr->GetPosition(1), Vector3(1, 2, 0));
    EXPECT_NE(lr->positionsVersion(), v);
    v = lr->positionsVersion();
    lr->SetPosition(1, {1, 2, 0});
    lr->SetPositions(std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}});
    lr->SetPositionCount(2);
    EXPECT_EQ(lr->positionsVersion(), v);
    lr->AddPosition({3, 3, 0});
    EXPECT_EQ(lr->positionCount(), 3);
    EXPECT_NE(lr->positionsVersion(), v);
    lr->SetPositionCount(-4);
    EXPECT_EQ(lr->positionCount(), 0);

    LogCapture log;
    lr->SetPosition(0, {1, 1, 1});
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(lr->GetPosition(7), Vector3());
}

TEST(LineRenderer, BoundsColoursAndStyle) {
    ScriptedInput input;
    Runtime engine{&input};
    auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
    lr->startWidth = 0.5f;
    lr->endWidth = 1.0f;
    lr->widthMultiplier = 2;
    lr->SetPositions(std::vector<Vector3>{{0, 0, 0}, {4, 1, 0}});
    Bounds b = lr->bounds();
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0)); // half the widest width (1 x 2) around the points
    EXPECT_EQ(b.max(), Vector3(5, 2, 0));
    lr->AddPosition({4, 6, 0});
    EXPECT_EQ(lr->bounds().max(), Vector3(5, 7, 0)); // cached bounds follow the positions

    lr->useWorldSpace = false;
    lr->transform()->localPosition = {10, 0, 0};
    EXPECT_EQ(lr->bounds().min(), Vector3(9, -1, 0));

    lr->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    EXPECT_EQ(lr->startColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(lr->endColor(), Color(0, 0, 1, 0));
    lr->SetEndColor({0, 1, 0, 1});
    EXPECT_EQ(lr->startColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(lr->colorGradient.Evaluate(0.5f), Color(0.5f, 0.5f, 0, 1));

    lr->numCapVertices = 5;
    lr->textureMode = LineTextureMode::Tile;
    LineStyle st = lr->StyleFor(80);
    EXPECT_FLOAT_EQ(st.startWidth, 1.0f);
    EXPECT_FLOAT_EQ(st.endWidth, 2.0f);
    EXPECT_EQ(st.numCapVertices, 5);
    EXPECT_EQ(st.textureMode, LineTextureMode::Tile);
    EXPECT_FLOAT_EQ(st.pixelsPerUnit, 80);
}
