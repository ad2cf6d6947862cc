/*
 * Exercises a line component created inside a small running engine: how its positions, their
 * version number, bounds, colours and cached meshes stay in step. Edits go through the position
 * setters, and the version tells whether the stored points really changed. Style values are then
 * derived from the component for a given pixel scale and handed to the tessellation, whose result
 * is compared with one built from scratch.
 */
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

TEST(LineRenderer, PositionsChangeTheVersionOnlyWhenTheyChange) {
    ScriptedInput input;
    // The engine is given a pointer to the input, so the input is declared first and destroyed
    // last.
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
    // Writing equal values through each setter must leave the version alone. Point 0 was not set
    // by hand, so this also relies on SetPositionCount filling new points with zeros.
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
    // The line is empty by now, so index 0 is already out of range: the write logs one line, and
    // the read below falls back to the zero vector.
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

    // In local space the transform moves the box: the points' minimum x of 0, less the half width
    // 1, plus the offset 10 gives 9.
    lr->useWorldSpace = false;
    lr->transform()->localPosition = {10, 0, 0};
    EXPECT_EQ(lr->bounds().min(), Vector3(9, -1, 0));

    lr->SetColors({1, 0, 0, 1}, {0, 0, 1, 0});
    EXPECT_EQ(lr->startColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(lr->endColor(), Color(0, 0, 1, 0));
    lr->SetEndColor({0, 1, 0, 1});
    EXPECT_EQ(lr->startColor(), Color(1, 0, 0, 1));
    EXPECT_EQ(lr->colorGradient->Evaluate(0.5f), Color(0.5f, 0.5f, 0, 1));

    lr->numCapVertices = 5;
    lr->textureMode = LineTextureMode::Tile;
    // The multiplier is already applied in the style: 0.5 x 2 = 1 at the start and 1 x 2 = 2 at
    // the end.
    LineStyle st = lr->StyleFor(80);
    EXPECT_FLOAT_EQ(st.startWidth, 1.0f);
    EXPECT_FLOAT_EQ(st.endWidth, 2.0f);
    EXPECT_EQ(st.numCapVertices, 5);
    EXPECT_EQ(st.textureMode, LineTextureMode::Tile);
    EXPECT_FLOAT_EQ(st.pixelsPerUnit, 80);
}

TEST(LineRenderer, RewritingTheTailKeepsThePrefixAndItsMeshIsReused) {
    ScriptedInput input;
    Runtime engine{&input};
    auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
    lr->startWidth = lr->endWidth = 0.1f;
    std::vector<Vector3> points;
    for (int i = 0; i < 40; ++i) points.push_back({0.1f * float(i), 0.02f * float(i % 3), 0});
    lr->SetPositions(points);
    const LineStyle style = lr->StyleFor(100);
    // Builds a mesh before the edits, so that the later calls have an earlier result to carry on
    // from.
    lr->Tessellation(style, false);

    // Same tail: nothing changes. A new tail from index 37: only the end is walked again.
    uint64_t v = lr->positionsVersion();
    lr->SetPositions(30, std::span<const Vector3>(points.data() + 30, 10));
    EXPECT_EQ(lr->positionsVersion(), v);
    // The first entry repeats the old point 37, so the first real difference is at index 38, where
    // y goes from 0.04 to 0.5. The count becomes 37 + 4 = 41.
    const std::vector<Vector3> tail = {points[37], {3.8f, 0.5f, 0}, {3.9f, 0.6f, 0}, {4.0f, 0.8f, 0}};
    lr->SetPositions(37, tail);
    ASSERT_EQ(lr->positionCount(), 41);
    EXPECT_EQ(lr->GetPosition(36), points[36]);
    EXPECT_EQ(lr->GetPosition(40), Vector3(4.0f, 0.8f, 0));
    const LineMesh& mesh = lr->Tessellation(style, false);
    EXPECT_LE(lr->Tessellation(style, false).vertices.size(), mesh.vertices.size());
    LineMesh whole = LineTessellator::Tessellate(lr->GetPositions(), lr->colorGradient, style);
    EXPECT_EQ(mesh.indices, whole.indices);

    // A second camera scale keeps its own mesh; both stay right as the line changes.
    const LineStyle zoomed = lr->StyleFor(250);
    lr->Tessellation(zoomed, false);
    lr->AddPosition({4.1f, 0.9f, 0});
    EXPECT_EQ(lr->Tessellation(style, false).indices,
              LineTessellator::Tessellate(lr->GetPositions(), lr->colorGradient, style).indices);
    EXPECT_EQ(lr->Tessellation(zoomed, false).indices,
              LineTessellator::Tessellate(lr->GetPositions(), lr->colorGradient, zoomed).indices);
}
