// Frame cost on the software backend at 1280x800 with a heavy drawing: a white picture under 500
// strokes of 200 points, 3000 short two-point lines and 200 stamps, while one more stroke grows by
// a point every frame. BM_FrameFullRedraw redraws everything every frame; BM_FrameDamageTracked
// redraws only what the growing stroke changed (the drawing frame). BM_PanFrame / BM_ZoomFrame
// move or zoom the camera every frame over the blank picture (arg 0) or the heavy drawing (arg 1);
// BM_IdleFrame changes nothing. The camera keeps a picture cache at 2.5x (arg 1 of the first
// two; the pan, zoom and idle frames always). Each figure is one engine frame (update + render); p50/p99
// counters are per-frame milliseconds.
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
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

using namespace Korvane::Engine;

namespace {

struct HeavyScene {
    ScriptedInput input;
    Runtime engine{&input};
    std::unique_ptr<OffscreenDevice> device;
    std::unique_ptr<RenderSystem> renderer;
    LineRenderer* growing = nullptr;
    Vector3 tip{0, 0, 0};
    float heading = 0;
    std::mt19937 rng{7};

    Camera* camera = nullptr;

    explicit HeavyScene(bool fullRedraw, bool heavy = true, bool cache = true) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        device = OffscreenDevice::Create(1280, 800);
        renderer = std::make_unique<RenderSystem>(device.get());
        renderer->SetForceFullRedraw(fullRedraw);
        engine.AddSystem(renderer.get());

        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform()->localPosition = {0, 0, -10};
        Camera* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 5; // 80 pixels per unit; the view is 16 x 10 units
        cam->backgroundColor = {0.85f, 0.9f, 0.95f, 1};
        camera = cam;
        if (cache) EnablePictureCache(*cam);

        // The picture: a white sheet under everything drawn.
        auto sheet = Texture2D::Create(1120, 760);
        sheet->image().Fill({255, 255, 255, 255});
        sheet->mipmaps = true;
        sheet->Apply();
        GameObject* pic = GameObject::Create("Picture");
        pic->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(sheet, {0.5f, 0.5f}, 80);

        auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto color = [&] { return Color(uni(0, 1), uni(0, 1), uni(0, 1), 1); };
        int order = 0;
        for (int s = 0; s < (heavy ? 500 : 0); ++s) {
            std::vector<Vector3> pts = Bench::WanderingStroke(uni, 7, 4.5f);
            MakeLine(pts, uni(0.05f, 0.25f), color(), ++order);
        }
        for (int s = 0; s < (heavy ? 3000 : 0); ++s) {
            Vector3 a{uni(-7.5f, 7.5f), uni(-4.8f, 4.8f), 0};
            MakeLine({a, a + Vector3(uni(-0.3f, 0.3f), uni(-0.3f, 0.3f), 0)}, uni(0.03f, 0.1f), color(),
                     ++order);
        }
        auto stamp = Sprite::Create(Bench::SoftDiscTexture(), {0.5f, 0.5f}, 100);
        for (int s = 0; s < (heavy ? 200 : 0); ++s) {
            GameObject* go = GameObject::Create("Stamp");
            go->transform()->localPosition = {uni(-7.5f, 7.5f), uni(-4.5f, 4.5f), 0};
            go->transform()->SetLocalEulerAngles({0, 0, float(int(uni(-15, 15)))});
            auto* sr = go->AddComponent<SpriteRenderer>();
            sr->sprite = stamp;
            sr->color = color();
            sr->sortingOrder = ++order;
        }
        growing = MakeLine({tip, tip + Vector3(0.03f, 0, 0)}, 0.2f, {0.1f, 0.2f, 0.8f, 1}, ++order);
        tip = tip + Vector3(0.03f, 0, 0);
        engine.Step(1.0f / 60.0f); // first frame draws everything either way
    }

    // The camera composes what it sees at picture resolution, up to 2.5x zoom.
    static void EnablePictureCache(Camera& cam) {
        cam.pictureCache.enabled = true;
        cam.pictureCache.worldRect = {-8, -5, 16, 10};
        cam.pictureCache.pixelsPerUnit = 80 * 2.5f;
    }

    LineRenderer* MakeLine(std::vector<Vector3> pts, float width, Color c, int order) {
        GameObject* go = GameObject::Create("Line");
        auto* lr = go->AddComponent<LineRenderer>();
        lr->startWidth = lr->endWidth = width;
        lr->colorGradient = Gradient::Solid(c);
        lr->numCapVertices = 4;
        lr->numCornerVertices = 2;
        lr->sortingOrder = order;
        lr->SetPositions(pts);
        return lr;
    }

    // One more point on the growing stroke; after 300 points it starts again (returns true then).
    bool Grow() {
        if (growing->positionCount() >= 300) {
            tip = {0, 0, 0};
            growing->SetPositions(std::vector<Vector3>{tip, tip + Vector3(0.03f, 0, 0)});
            return true;
        }
        heading += std::uniform_real_distribution<float>(-0.25f, 0.25f)(rng);
        tip += Vector3(std::cos(heading), std::sin(heading), 0) * 0.04f;
        growing->AddPosition(tip);
        return false;
    }
};

// Per-frame times for the p50 / p99 counters.
struct FrameTimes {
    std::vector<double> ms;
    template <class F> void Time(F&& f) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    void Report(benchmark::State& state) { Bench::ReportFrameTimes(state, ms); }
};

void RunFrames(benchmark::State& state, bool full) {
    HeavyScene scene(full, true, state.range(0) != 0);
    int64_t dirty = 0, frames = 0;
    FrameTimes times;
    for (auto _ : state) {
        if (scene.Grow()) { // the restart redraws the old stroke's area: not the steady state
            state.PauseTiming();
            scene.engine.Step(1.0f / 60.0f);
            state.ResumeTiming();
            continue;
        }
        times.Time([&] { scene.engine.Step(1.0f / 60.0f); });
        dirty += scene.renderer->LastFrameStats().dirtyPixels;
        ++frames;
    }
    state.counters["dirty_px_per_frame"] = frames ? double(dirty) / double(frames) : 0.0;
    times.Report(state);
}

void BM_FrameFullRedraw(benchmark::State& state) {
    RunFrames(state, true);
}
void BM_FrameDamageTracked(benchmark::State& state) {
    RunFrames(state, false);
}

// The camera pans one pixel a frame, back and forth over 200 pixels.
void BM_PanFrame(benchmark::State& state) {
    HeavyScene scene(false, state.range(0) != 0);
    FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        int k = frame++ % 400;
        float x = float(k < 200 ? k : 400 - k) / 80.0f;
        scene.camera->transform()->localPosition = {x, 0, -10};
        times.Time([&] { scene.engine.Step(1.0f / 60.0f); });
    }
    times.Report(state);
}

// The camera zooms from 1x to 2.5x and back, a little every frame.
void BM_ZoomFrame(benchmark::State& state) {
    HeavyScene scene(false, state.range(0) != 0);
    FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        int k = frame++ % 120;
        float t = float(k < 60 ? k : 120 - k) / 60.0f;
        scene.camera->orthographicSize = 5.0f / (1.0f + 1.5f * t);
        times.Time([&] { scene.engine.Step(1.0f / 60.0f); });
    }
    times.Report(state);
}

void BM_IdleFrame(benchmark::State& state) {
    HeavyScene scene(false);
    FrameTimes times;
    for (auto _ : state)
        times.Time([&] { scene.engine.Step(1.0f / 60.0f); });
    times.Report(state);
}

} // namespace

BENCHMARK(BM_FrameFullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FrameDamageTracked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PanFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
