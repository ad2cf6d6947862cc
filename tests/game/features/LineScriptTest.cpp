// The stroke renderer on its own (points, smoothing, drips) and the paint drip's animation.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Time.h"
#include "game/features/BezierScriptt.h"
#include "game/features/StrokeRig.h"

using namespace GameStateTest;

namespace {

// Drives LineScript and PaintScriptLine directly, without presses, history or sorting by the line
// feature.
class LineScriptTest : public StrokeScene {
  protected:
    // A stroke made from the scene's template, as the line feature makes it.
    LineScript* NewLine() {
        GameObject* o = Instantiate(manager->lineTemplate.Get(), Vector3::zero(), Quaternion::identity());
        return o->GetComponent<LineScript>();
    }
    // The drips' renderers, oldest first (a settled drip has no PaintScriptLine any more).
    static std::vector<LineRenderer*> DripsOf(LineScript* line) {
        // The name leaves out other children of the stroke. A drip's renderer outlives its
        // animation, so settled drips are counted too.
        std::vector<LineRenderer*> out;
        for (Transform* child : line->transform()->Children())
            if (child->gameObject()->name == "PaintLine")
                if (auto* r = child->GetComponent<LineRenderer>()) out.push_back(r);
        return out;
    }
};

TEST_F(LineScriptTest, PointsAreSpacedAndFlattenedOntoTheStrokesPlane) {
    struct Case {
        const char* name;
        std::vector<Vector3> given;
        size_t kept;
    };
    // In the last case 0.53 is dropped for being 0.03 from 0.5. Then 0.56 is measured from 0.5
    // again, not from the dropped point, and is kept at 0.06. Without this rule a slow drag would
    // never add a point.
    const Case cases[] = {
        {"the first two always, even equal", {{1, 1, 0}, {1, 1, 0}}, 2},
        {"then closer than 0.05 is dropped", {{0, 0, 0}, {0.1f, 0, 0}, {0.149f, 0, 0}}, 2},
        {"exactly 0.05 away is kept", {{0, 0, 0}, {0.1f, 0, 0}, {0.15f, 0, 0}}, 3},
        {"measured from the last kept point", {{0, 0, 0}, {0.5f, 0, 0}, {0.53f, 0, 0}, {0.56f, 0, 0}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineScript* line = NewLine();
        // The points are given at z = 7, so a stored z of -2 can only come from this field.
        line->pointZPosition = -2;
        for (const Vector3& p : c.given)
            line->AddPoint({p.x, p.y, 7});
        ASSERT_EQ(line->points.size(), c.kept);
        for (const Vector3& p : line->points)
            EXPECT_EQ(p.z, -2);
    }
}

TEST_F(LineScriptTest, TheRendererShowsTheSmoothedCurveOrTheRawPoints) {
    std::vector<Vector3> drag;
    // Neighbours are at least 0.12 apart, above the 0.05 spacing, so no point is dropped and every
    // step changes the stroke.
    for (int i = 0; i < 40; ++i)
        drag.push_back({0.12f * float(i), 0.3f * std::sin(0.4f * float(i)), 0});

    LineScript* smooth = NewLine();
    LineScript* raw = NewLine();
    raw->useBezier = false;
    for (size_t n = 0; n < drag.size(); ++n) {
        smooth->AddPoint(drag[n]);
        raw->AddPoint(drag[n]);
        // Every step shows what smoothing all points so far gives, to the bit.
        BezierScriptt full;
        // Fits the points the line has stored, not the given ones. The scale has to equal the one
        // the line smooths with, or the bits would differ.
        full.Interpolate(smooth->points, 0.3f);
        const std::vector<Vector3> expected = full.GetDrawingPoints2();
        const std::vector<Vector3>& shown = smooth->lineRenderer->GetPositions();
        ASSERT_EQ(shown.size(), expected.size()) << n;
        ASSERT_TRUE(shown.empty() ||
                    std::memcmp(shown.data(), expected.data(), shown.size() * sizeof(Vector3)) == 0)
            << n;
        ASSERT_EQ(raw->lineRenderer->GetPositions(), raw->points) << n;
    }
    EXPECT_EQ(NewLine()->lineRenderer->positionCount(), 0);
    LineScript* one = NewLine();
    one->AddPoint({1, 1, 0});
    EXPECT_EQ(one->lineRenderer->positionCount(), 0) << "one point smooths to nothing";
}

TEST_F(LineScriptTest, DripsFallAtMostEveryFifteenHundredthsWithinTheirRanges) {
    LineScript* line = NewLine();
    line->createPaintLines = true;
    // The drips' widths are fractions of this: at the top 0.2 to 0.7 of it, so 0.08 to 0.28, and
    // at the lower end 0.1 to 0.4 of it, so 0.04 to 0.16.
    line->SetWidth(0.4f, 0.4f);
    line->SetSortingOrder(9);
    Gradient blue = Gradient::Solid({0, 0, 1, 1});
    line->SetColor(blue);
    lineTool->roundedEdges = false;

    // A point every 0.05 s of game time, 0.1 apart.
    std::vector<float> dripTimes;
    std::vector<Vector3> dripAt;
    for (int i = 0; i < 60; ++i) {
        engine.Step(0.05f);
        // AddPoint does not report a drip, so one is noticed by the number of drips growing across
        // the call.
        const size_t before = DripsOf(line).size();
        line->AddPoint({0.1f * float(i), 0, 0});
        if (DripsOf(line).size() > before) {
            dripTimes.push_back(Time::time());
            dripAt.push_back(line->points.back());
        }
    }
    // The 60 points span 3 s. A drip at every third point would make 20; if rounding puts the 0.15
    // s just out of reach and each waits for the fourth point, there are still 15.
    ASSERT_GE(dripTimes.size(), 15u);
    // The time now minus the 3 s of the loop is the moment the loop began. The small tolerance
    // covers the summing of float frame times.
    EXPECT_GE(dripTimes[0] - (Time::time() - 60 * 0.05f), 0.15f - 1e-4f) << "none in the first 0.15 s";
    for (size_t i = 1; i < dripTimes.size(); ++i)
        EXPECT_GE(dripTimes[i] - dripTimes[i - 1], 0.15f - 1e-4f);

    const std::vector<LineRenderer*> drips = DripsOf(line);
    for (size_t i = 0; i < drips.size(); ++i) {
        LineRenderer* r = drips[i];
        EXPECT_EQ(r->material, line->material);
        EXPECT_EQ(r->colorGradient, blue);
        EXPECT_EQ(r->sortingOrder, 9);
        EXPECT_EQ(r->numCapVertices, 0) << "the tool has square ends";
        // Also shows that the drips are listed in the order they were made, which the index
        // pairing below relies on.
        EXPECT_EQ(r->GetPosition(0), dripAt[i]);
        EXPECT_GE(r->startWidth, 0.2f * 0.4f);
        EXPECT_LE(r->startWidth, 0.7f * 0.4f);
    }
    // A long frame puts every drip on its target (the settled ones are there already): straight
    // down by 0.2 .. 1.3, the lower end 0.1 .. 0.4 of the stroke's width.
    line->SetWidth(2, 2); // later changes do not reach the drips
    // Settled drips have lost their PaintScriptLine and are passed over.
    for (LineRenderer* r : drips)
        if (auto* drip = r->GetComponent<PaintScriptLine>()) drip->Step(10);
    for (size_t i = 0; i < drips.size(); ++i) {
        LineRenderer* r = drips[i];
        const Vector3 end = r->GetPosition(1);
        EXPECT_EQ(end.x, dripAt[i].x);
        EXPECT_GE(dripAt[i].y - end.y, 0.2f - 1e-4f);
        EXPECT_LE(dripAt[i].y - end.y, 1.3f + 1e-4f);
        EXPECT_GE(r->endWidth, 0.1f * 0.4f - 1e-4f);
        EXPECT_LE(r->endWidth, 0.4f * 0.4f + 1e-4f);
        EXPECT_LE(r->startWidth, 0.7f * 0.4f);
    }

    // The same seed drops the same drips.
    Random::InitState(99);
    // The seed is set before each of the two lines is made, so both draw the same random numbers
    // from creation to drip.
    LineScript* a = NewLine();
    a->createPaintLines = true;
    // Longer than the 0.15 s wait, so the very first point already drops one.
    engine.Step(0.2f);
    a->AddPoint({0, 0, 0});
    Random::InitState(99);
    LineScript* b = NewLine();
    b->createPaintLines = true;
    engine.Step(0.2f);
    b->AddPoint({0, 0, 0});
    ASSERT_EQ(DripsOf(a).size(), 1u);
    ASSERT_EQ(DripsOf(b).size(), 1u);
    EXPECT_EQ(DripsOf(a)[0]->startWidth, DripsOf(b)[0]->startWidth);
}

TEST_F(LineScriptTest, NoDripIsHalfMade) {
    struct Case {
        const char* name;
        std::function<void(LineScript*)> setUp;
        size_t drips;
    };
    // The case that destroys the manager has to stay last: NewLine takes its template from the
    // manager, so no further round could make a line.
    const Case cases[] = {
        {"no template", [](LineScript* l) { l->paintLineTemplate.Reset(); }, 0},
        {"a template without the animation",
         [&](LineScript* l) {
             GameObject* t = GameObject::CreateTemplate("Bare");
             t->AddComponent<LineRenderer>();
             l->paintLineTemplate = t;
         },
         0},
        {"a template without a line renderer",
         [&](LineScript* l) {
             GameObject* t = GameObject::CreateTemplate("NoRenderer");
             t->AddComponent<PaintScriptLine>();
             l->paintLineTemplate = t;
         },
         0},
        {"no game manager: the template's ends stay",
         [&](LineScript*) { DestroyImmediate(manager->gameObject()); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineScript* line = NewLine();
        line->createPaintLines = true;
        c.setUp(line);
        engine.Step(0.2f);
        // Counted after the set-up and just before the point, since a line may have other
        // children. The total at the end then also reveals an object that was created for a
        // refused drip and left behind.
        const size_t objects = line->transform()->Children().size();
        line->AddPoint({0, 0, 0});
        EXPECT_EQ(DripsOf(line).size(), c.drips);
        EXPECT_EQ(line->transform()->Children().size(), objects + c.drips);
    }
}

TEST_F(LineScriptTest, ADripRunsDownAndRetiresOnceSettledExactlyWhereRunningOnWouldKeepIt) {
    // Two drips with equal settings, one of which never retires. The second shows where the first
    // would have ended had it kept running.
    auto make = [&](bool neverRetire) {
        GameObject* o = Instantiate(paintTemplate, Vector3::zero(), Quaternion::identity());
        auto* drip = o->GetComponent<PaintScriptLine>();
        drip->neverRetire = neverRetire;
        drip->SetWidthDetails(0.3f, 0.1f);
        drip->SetPointsDetails({1, 2, 0}, {1, 1, 0});
        drip->SetMoveLerpSpeed(6);
        drip->SetWidthLerpSpeed(6);
        return drip;
    };
    PaintScriptLine* retiring = make(false);
    PaintScriptLine* running = make(true);
    LineRenderer* a = retiring->GetLineRenderer();
    LineRenderer* b = running->GetLineRenderer();
    engine.Step(1 / 60.f);
    EXPECT_EQ(a->positionCount(), 0) << "nothing before Begin";

    retiring->Begin();
    running->Begin();
    // Begin puts both ends on the start point with the start width; the lower end then moves from
    // there.
    EXPECT_EQ(a->GetPosition(0), Vector3(1, 2, 0));
    EXPECT_EQ(a->GetPosition(1), Vector3(1, 2, 0));
    EXPECT_EQ(a->endWidth, 0.3f);
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f); // the smoothed frame time has reached 1/60
    const float y = a->GetPosition(1).y;
    engine.Step(1 / 60.f);
    // A speed of 6 times 1/60 s closes 0.1 of the remaining gap. From y = 1.81 the gap to 1 is
    // 0.81, so the end falls by 0.081 to 1.729.
    EXPECT_NEAR(2 - a->GetPosition(1).y, (2 - y) + 0.1f * (y - 1), 1e-5f) << "a tenth of the gap per frame";
    EXPECT_EQ(a->GetPosition(1).x, 1);

    // Each frame leaves nine tenths of the gap, so long before the 2000th frame the steps are too
    // small to change the floats.
    for (int i = 0; i < 2000; ++i)
        engine.Step(1 / 60.f);
    EXPECT_FALSE(FindObjectOfType<PaintScriptLine>() == nullptr);
    EXPECT_EQ(FindObjectsOfType<PaintScriptLine>().size(), 1u) << "the settled drip has retired";
    // Exact equality is intended: a drip may retire only once further frames would leave its
    // values as they are.
    EXPECT_EQ(a->GetPositions(), b->GetPositions());
    EXPECT_EQ(a->startWidth, b->startWidth);
    EXPECT_EQ(a->endWidth, b->endWidth);
    // A tolerance is needed here because the motion can come to rest just short of its target.
    EXPECT_NEAR(a->GetPosition(1).y, 1, 1e-4f);
    EXPECT_NEAR(a->endWidth, 0.1f, 1e-4f);
}

} // namespace
