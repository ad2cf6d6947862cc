// Strokes as the line feature draws them.
//
// BM_StrokeAddPoint/n: one more accepted point on a stroke of about n points, the whole per-point
//   path: spacing, incremental smoothing, writing the changed tail into the line renderer and
//   tessellating it (from the first changed point on). Compare /50 with /5000;
//   BM_StrokeAddPointWholeTessellation tessellates every position again instead.
// BM_FrameWithDrips/n: one idle frame of a scene (update + render at 1280x800) holding n settled
//   paint drips; BM_FrameWithRunningDrips/n the same with drips that never retire (as before).
// BM_DragFrameOverHeavyScene: one frame of drawing (a point through LineScript, update, render)
//   over a heavy drawing; the p50 / p99 counters are per-frame times in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/Runtime.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/LineTessellator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/features/LineScript.h"
#include "game/features/PaintScriptLine.h"

using namespace Korvane::Engine;
using Korvane::Crellune::Logic::LineScript;
using Korvane::Crellune::Logic::PaintScriptLine;

namespace {

using Clock = std::chrono::steady_clock;

// A drag: steps of 0.06 with a wandering heading, folded back into the view.
struct Drag {
    // The last point returned, which the next step starts from. The origin itself is never
    // returned, so a stroke's first point is already one step of 0.06 away from it.
    Vector3 tip{0, 0, 0};
    float heading = 0;
    // The seed is fixed, so every fresh Drag walks the same path and a stroke rebuilt from one
    // gets the same points again.
    std::mt19937 rng{11};
    // Turns the heading by up to 0.3 radians either way and steps 0.06 from the tip. A step that
    // would leave the view is thrown away and taken again from the same tip with the heading
    // turned by half a circle.
    Vector3 Next() {
        heading += std::uniform_real_distribution<float>(-0.3f, 0.3f)(rng);
        Vector3 next = tip + Vector3(std::cos(heading), std::sin(heading), 0) * 0.06f;
        if (std::fabs(next.x) > 6.5f || std::fabs(next.y) > 4) {
            heading += 3.14159265f;
            next = tip + Vector3(std::cos(heading), std::sin(heading), 0) * 0.06f;
        }
        return tip = next;
    }
};

// The caps and corners set here add vertices to every stroke cloned from this template, so
// changing them shifts the measured cost and the vertices counter.
GameObject* StrokeTemplate() {
    GameObject* t = GameObject::CreateTemplate("Line");
    t->AddComponent<UI::RectTransform>();
    auto* lr = t->AddComponent<LineRenderer>();
    lr->numCapVertices = 8;
    lr->numCornerVertices = 4;
    t->AddComponent<LineScript>();
    return t;
}

LineScript* NewStroke(GameObject* original) {
    GameObject* o = Instantiate(original, Vector3::zero(), Quaternion::identity());
    auto* line = o->GetComponent<LineScript>();
    line->SetWidth(0.1f, 0.1f);
    line->SetColor(Gradient::Solid({0.2f, 0.4f, 0.85f, 1}));
    return line;
}

// `whole`: tessellate every position again after each point, as the renderer did before.
void StrokeAddPoint(benchmark::State& state, bool whole) {
    // The runtime keeps a pointer to the input, so the input is declared first and destroyed last.
    ScriptedInput input;
    Runtime engine{&input};
    GameObject* original = StrokeTemplate();
    const int n = int(state.range(0));
    // How far the stroke may grow before it is rebuilt, which keeps its length near n. For n = 50
    // the window is 15 and the rebuild comes at 65 points; for n = 5000 it is 510 and the rebuild
    // comes at 5510.
    const int window = n / 10 + 10;
    LineScript* line = nullptr;
    Drag drag;
    LineStyle style;
    auto rebuild = [&] {
        // There is no stroke yet on the first call. No frame is stepped in this benchmark, so the
        // old stroke is removed at once instead of being left to a later frame.
        if (line) DestroyImmediate(line->gameObject());
        line = NewStroke(original);
        drag = Drag{};
        for (int i = 0; i < n; ++i)
            line->AddPoint(drag.Next());
        style = line->lineRenderer->StyleFor(80);
        // Tessellates the whole prepared stroke outside the timed part. Without this, the first
        // timed point after a rebuild would also pay for the n points before it.
        line->lineRenderer->Tessellation(style, false);
    };
    rebuild();
    size_t vertices = 0;
    for (auto _ : state) {
        if (line->GetPointsCount() >= n + window) rebuild(); // outside the timed part
        // Drawn before the clock starts, so the random numbers and trigonometry are not counted.
        const Vector3 next = drag.Next();
        const auto start = Clock::now();
        line->AddPoint(next);
        if (whole) {
            // Builds a separate mesh on every iteration. It goes out of scope before the clock is
            // read, so freeing it is timed too.
            LineMesh mesh = LineTessellator::Tessellate(line->lineRenderer->GetPositions(),
                                                        line->lineRenderer->colorGradient, style);
            benchmark::DoNotOptimize(mesh.vertices.data());
            vertices = mesh.vertices.size();
        } else {
            const LineMesh& mesh = line->lineRenderer->Tessellation(style, false);
            benchmark::DoNotOptimize(mesh.vertices.data());
            vertices = mesh.vertices.size();
        }
        // Reports only the span since start, which leaves out the rebuild. The registrations need
        // UseManualTime for this value to be used.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["vertices"] = double(vertices);
}
void BM_StrokeAddPoint(benchmark::State& state) {
    StrokeAddPoint(state, false);
}
void BM_StrokeAddPointWholeTessellation(benchmark::State& state) {
    StrokeAddPoint(state, true);
}
BENCHMARK(BM_StrokeAddPoint)->Arg(50)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrokeAddPointWholeTessellation)
    ->Arg(50)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

struct OffscreenScene {
    ScriptedInput input;
    std::unique_ptr<Runtime> engine;
    std::unique_ptr<OffscreenDevice> device;
    std::unique_ptr<RenderSystem> renderer;

    OffscreenScene() {
        // The 0 keeps a video driver already set in the environment; dummy is only the default.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine = std::make_unique<Runtime>(&input);
        device = OffscreenDevice::Create(1280, 800);
        renderer = std::make_unique<RenderSystem>(device.get());
        engine->AddSystem(renderer.get());
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform()->localPosition = {0, 0, -10};
        Camera* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->backgroundColor = Color::white();
    }
    // The engine holds a raw pointer to the renderer, and the renderer one to the device. Left to
    // the reverse order of the members, the renderer and the device would go before the engine, so
    // the engine is released first here; the device follows once this body ends.
    ~OffscreenScene() {
        engine.reset();
        renderer.reset();
    }
    void Frame() { engine->Step(1.0f / 60.0f); }
};

void RunDrips(benchmark::State& state, bool retire) {
    OffscreenScene scene;
    GameObject* dripTemplate = GameObject::CreateTemplate("PaintLine");
    dripTemplate->AddComponent<UI::RectTransform>();
    dripTemplate->AddComponent<LineRenderer>()->numCapVertices = 6;
    dripTemplate->AddComponent<PaintScriptLine>();
    std::mt19937 rng{5};
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    for (int i = 0; i < state.range(0); ++i) {
        auto* drip = Instantiate(dripTemplate, Vector3::zero(), Quaternion::identity())
                         ->GetComponent<PaintScriptLine>();
        // Set before Begin and before any frame runs, so the choice holds for the drip's whole
        // life.
        drip->neverRetire = !retire;
        drip->GetLineRenderer()->colorGradient = Gradient::Solid({uni(0, 1), uni(0, 1), uni(0, 1), 1});
        const Vector3 p{uni(-7, 7), uni(-3, 4.5f), 0};
        drip->SetWidthDetails(0.06f, 0.02f);
        drip->SetPointsDetails(p, p - Vector3{0, uni(0.2f, 1.3f), 0});
        drip->SetMoveLerpSpeed(6);
        drip->SetWidthLerpSpeed(6);
        drip->Begin();
    }
    for (int i = 0; i < 1200; ++i)
        scene.Frame(); // 20 s: every drip has settled
    // Counted after the settling frames and before the timed ones, so it shows how many
    // PaintScriptLine components the measured frames still carry.
    state.counters["running_drips"] = double(FindObjectsOfType<PaintScriptLine>().size());
    for (auto _ : state)
        scene.Frame();
}
void BM_FrameWithDrips(benchmark::State& state) {
    RunDrips(state, true);
}
void BM_FrameWithRunningDrips(benchmark::State& state) {
    RunDrips(state, false);
}
// The run with 0 drips measures the bare scene; subtracting it from the run with 3000 leaves the
// cost of the drips.
BENCHMARK(BM_FrameWithDrips)->Arg(0)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithRunningDrips)->Arg(3000)->Unit(benchmark::kMicrosecond);

// 500 strokes of 200 points, 3000 drips and 200 stamps, then one stroke drawn point by point.
void BM_DragFrameOverHeavyScene(benchmark::State& state) {
    OffscreenScene scene;
    std::mt19937 rng{7};
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto color = [&] { return Color(uni(0, 1), uni(0, 1), uni(0, 1), 1); };
    int order = 0;
    auto line = [&](const std::vector<Vector3>& pts, float width) {
        auto* lr = GameObject::Create("Line")->AddComponent<LineRenderer>();
        lr->startWidth = lr->endWidth = width;
        lr->colorGradient = Gradient::Solid(color());
        lr->numCapVertices = 4;
        lr->numCornerVertices = 2;
        // Each object takes the next sorting order: lines get 1 to 3500, stamps 3501 to 3700, and
        // the first drawn stroke 3701.
        lr->sortingOrder = ++order;
        lr->SetPositions(pts);
    };
    for (int s = 0; s < 500; ++s) {
        std::vector<Vector3> pts = Bench::WanderingStroke(uni, 7, 4.5f);
        line(pts, uni(0.05f, 0.25f));
    }
    for (int s = 0; s < 3000; ++s) {
        Vector3 a{uni(-7.5f, 7.5f), uni(-4.8f, 4.8f), 0};
        line({a, a - Vector3(0, uni(0.2f, 1.3f), 0)}, uni(0.03f, 0.1f));
    }
    auto stampTex = Texture2D::Create(96, 96);
    // A white disc around the texture's centre at 47.5, transparent outside a radius of 46. In
    // column 47, row 2 is 45.5 away and opaque, while row 1 is 46.5 away and clear.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            stampTex->SetPixel(x, y, {1, 1, 1, std::hypot(x - 47.5f, y - 47.5f) < 46 ? 1.0f : 0.0f});
    stampTex->Apply();
    auto sticker = Sprite::Create(stampTex, {0.5f, 0.5f}, 80);
    for (int s = 0; s < 200; ++s) {
        GameObject* go = GameObject::Create("Stamp");
        go->transform()->localPosition = {uni(-7.5f, 7.5f), uni(-4.5f, 4.5f), 0};
        // The cast drops the fraction, so stamps are turned by whole degrees: 7.9 becomes 7 and
        // -7.9 becomes -7.
        go->transform()->SetLocalEulerAngles({0, 0, float(int(uni(-15, 15)))});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sticker;
        sr->color = color();
        sr->sortingOrder = ++order;
    }
    GameObject* original = StrokeTemplate();
    LineScript* stroke = NewStroke(original);
    stroke->SetSortingOrder(++order);
    Drag drag;
    // Draws the whole scene once before timing, so the first measured frame does not include that
    // work.
    scene.Frame();

    std::vector<double> ms;
    for (auto _ : state) {
        // The finished stroke stays in the scene and the drag goes on from its tip. This iteration
        // records no frame time, so ms holds only frames that added a point.
        if (stroke->GetPointsCount() >= 600) { // a new stroke: not the steady state of a drag
            state.PauseTiming();
            stroke = NewStroke(original);
            stroke->SetSortingOrder(++order);
            scene.Frame();
            state.ResumeTiming();
            continue;
        }
        // Each frame is clocked separately because percentiles need the single times, which the
        // library's own total does not give.
        const auto start = Clock::now();
        stroke->AddPoint(drag.Next());
        scene.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Bench::ReportFrameTimes(state, ms);
}
// Running for at least three seconds collects more frames, which steadies the p99.
BENCHMARK(BM_DragFrameOverHeavyScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
