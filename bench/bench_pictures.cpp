// The picture pipeline as the app meets it, on the offscreen (software) device at 1280 x 800:
// - BM_GameFirstFrame: the "Game" scene built from scratch and its first frame drawn (run it in
//   a fresh process for a cold start: scripts/measure-pictures does);
// - BM_StepToNewPicture: stepping to a picture never shown before, up to its frame on screen;
// - counters: resident memory after the first frame, and after visiting every picture and
//   zooming in on one to the closest zoom (orthographic size 2 of 5);
// - BM_ZoomInFrame: the slowest frame while the view zooms in to the closest zoom, and (counter)
//   how long until the sharper picture is on screen.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/album/ShapesManager.h"
#include "game/camera/CameraScriptZoom.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "tests/e2e/HeadlessApp.h"

using namespace Korvane::Engine;
using namespace Korvane::Crellune::Logic;
using Clock = std::chrono::steady_clock;

namespace {

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kib = 0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

struct GameApp : HeadlessApp {
    GameApp() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        mallopt(M_MMAP_THRESHOLD, 256 << 10); // as the app does
        ResetSingletons();
        Boot(false);
    }
    void OpenGame() { Open("Game", 1); }
    GameScriptManager* Manager() const {
        GameObject* o = GameObject::Find("GameManager");
        return o ? o->GetComponent<GameScriptManager>() : nullptr;
    }
};

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Asks for a zoom the way the app does: the zoom behaviour eases the drawing camera there over
// some frames.
void RequestZoom(float orthographicSize) {
    CameraScriptZoom::currentOrthographicSize = orthographicSize;
}

void BM_GameFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        GameApp app;
        const auto start = Clock::now();
        app.OpenGame();
        state.SetIterationTime(Seconds(start));
        state.counters["rss_MiB"] = ResidentMiB();
    }
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StepToNewPicture(benchmark::State& state) {
    GameApp app;
    app.OpenGame();
    GameScriptManager* manager = app.Manager();
    if (!manager || !ShapesManager::instance) {
        state.SkipWithError("no game manager");
        return;
    }
    const int pictures = ShapesManager::instance->Count();
    int steps = 0;
    double slowest = 0;
    for (auto _ : state) {
        // Each step lands on a picture not shown yet, until the catalogue is done.
        if (steps + 1 >= pictures) {
            state.SkipWithError("not enough pictures");
            break;
        }
        const auto start = Clock::now();
        manager->NextShape();
        app.engine->Step(1 / 60.f);
        const double took = Seconds(start);
        state.SetIterationTime(took);
        slowest = std::max(slowest, took);
        ++steps;
    }
    // Every picture visited, then the closest zoom on the current one.
    for (int i = steps + 1; i < pictures; ++i) {
        manager->NextShape();
        app.engine->Step(1 / 60.f);
    }
    RequestZoom(2);
    for (int i = 0; i < 120; ++i)
        app.engine->Step(1 / 60.f); // eased in; the sharper raster is made meanwhile
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (int i = 0; i < 3; ++i)
        app.engine->Step(1 / 60.f);
    state.counters["slowest_step_ms"] = slowest * 1000;
    state.counters["rss_all_zoomed_MiB"] = ResidentMiB();
    state.counters["cache_MiB"] = double(app.render->LastFrameStats().cacheBytes) / (1024 * 1024);
    struct mallinfo2 mi = mallinfo2();
    state.counters["heap_free_MiB"] = double(mi.fordblks) / (1024 * 1024);
    state.counters["heap_used_MiB"] = double(mi.uordblks) / (1024 * 1024);
    state.counters["mmap_MiB"] = double(mi.hblkhd) / (1024 * 1024);
}
BENCHMARK(BM_StepToNewPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Width of the current picture's outline raster (0 when it has none).
int OutlineWidth() {
    ShapesManager* manager = ShapesManager::instance.Get();
    const ShapesManager::Shape* entry = manager ? manager->ShapeAt(manager->lastSelectedShape) : nullptr;
    GameObject* picture = entry ? entry->gameTemplate.Get() : nullptr;
    Transform* outline = picture ? picture->transform()->Find("Outline") : nullptr;
    auto* renderer = outline ? outline->GetComponent<SpriteRenderer>() : nullptr;
    return renderer && renderer->sprite ? renderer->sprite->texture()->width() : 0;
}

void BM_ZoomInFrame(benchmark::State& state) {
    GameApp app;
    app.OpenGame();
    double untilSharp = 0;
    for (auto _ : state) {
        RequestZoom(5);
        for (int i = 0; i < 120; ++i)
            app.engine->Step(1 / 60.f);
        const int before = OutlineWidth();
        // Frames go on, as the app's would (about 60 a second), for two seconds: the slowest of
        // them is the zoom's cost; a build that rasterises everything up front never changes the
        // raster (until_sharp 0).
        RequestZoom(2);
        const auto start = Clock::now();
        double slowest = 0;
        bool changed = false;
        while (Seconds(start) < 2) {
            const auto frame = Clock::now();
            app.engine->Step(1 / 60.f);
            slowest = std::max(slowest, Seconds(frame));
            if (!changed && OutlineWidth() > before) {
                changed = true;
                untilSharp = std::max(untilSharp, Seconds(start));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        state.SetIterationTime(slowest);
    }
    state.counters["until_sharp_ms"] = untilSharp * 1000;
}
BENCHMARK(BM_ZoomInFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
