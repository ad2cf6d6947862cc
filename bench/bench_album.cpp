// The album on the software backend at 1280 x 800, with the real scenes and content (the
// catalogue repeated to 24 pictures, four pages of six; ALBUM_PICTURES=N for another count): the
// frames of a page glide after a fling (p50 / p99 / max over the frames of many glides, and how
// many frames composed a page's cached layer, reported as counters), and the scene switches
// a child makes: album to drawing scene (tap a card), drawing scene to album (home), each up to
// its first frame on screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchSupport.h"
#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "game/album/ScrollScriptSlider.h"
#include "game/album/ShapesManager.h"
#include "tests/e2e/HeadlessApp.h"

using namespace Korvane::Engine;
using namespace Korvane::Crellune::Logic;

namespace {

// Pictures in the album (the catalogue repeated): four pages of six.
const size_t kPictures = getenv("ALBUM_PICTURES") ? size_t(atoi(getenv("ALBUM_PICTURES"))) : 24;

struct App : HeadlessApp {
    App() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Boot(false);
        Open(kLogoSceneName, 2); // the catalogue is read after the logo's first frame
        ShapesManager* catalogue = ShapesManager::instance.Get();
        const size_t authored = catalogue->shapes.size();
        for (size_t i = authored; i < kPictures; ++i)
            catalogue->shapes.push_back(catalogue->shapes[i % authored]);
        Open(kAlbumSceneName);
    }
    // Loads a scene and draws its first frame.
    void Open(const char* scene, int frames = 1) { HeadlessApp::Open(scene, frames); }
};

App& TheApp() {
    static App app;
    return app;
}

void BM_AlbumPageGlide(benchmark::State& state) {
    App& app = TheApp();
    app.Open(kAlbumSceneName);
    app.Frames(5);
    auto* slider = FindObjectOfType<ScrollScriptSlider>();
    std::vector<double> ms;
    int frame = 0, composing = 0;
    for (auto _ : state) {
        if (frame++ % 45 == 0) slider->NextGroup(); // a fling: the glide takes about 40 frames
        const auto t0 = std::chrono::steady_clock::now();
        app.engine->Step(1.0f / 60.0f);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        composing += app.render->LastFrameStats().layersComposed > 0 ? 1 : 0;
    }
    Bench::ReportFrameTimes(state, ms);
    state.counters["composing_frames"] = composing; // frames that (re)composed a page's layer
}
BENCHMARK(BM_AlbumPageGlide)->Iterations(1800)->Unit(benchmark::kMillisecond);

// One scene switch `from` -> `to` per iteration, timed from the load to the first frame drawn.
void Switch(benchmark::State& state, const char* from, const char* to) {
    App& app = TheApp();
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        app.Open(from);
        app.Frames(3);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        app.Open(to);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Bench::ReportFrameTimes(state, ms);
}
void BM_AlbumToPicture(benchmark::State& state) {
    Switch(state, kAlbumSceneName, kGameSceneName);
}
void BM_PictureToAlbum(benchmark::State& state) {
    Switch(state, kGameSceneName, kAlbumSceneName);
}
BENCHMARK(BM_AlbumToPicture)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureToAlbum)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
