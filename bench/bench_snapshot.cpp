// The snapshot in the drawing scene, screens of 1280 x 800, 1920 x 1080 and 2560 x 1600:
// - BM_SnapshotHandOverFrame: the one frame in which a capture ends (the controls come back, the
//   PNG is handed over as Base64 to a host that drops it), timed alone.
// - The pieces: the captured screen made a PNG (done on a worker during the wait, so not part of
//   that frame), the PNG made Base64, and the desktop host decoding and writing it into a
//   temporary pictures folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/shell/UIScriptEvents.h"
#include "game/snapshot/DesktopPrintImageHost.h"
#include "game/snapshot/WebScriptPrint.h"
#include "tests/e2e/HeadlessApp.h"

using namespace Korvane;
using namespace Korvane::Engine;

namespace {

// The drawing scene's screen at this size, rendered once per size.
const Image& Screen(int width, int height) {
    static std::map<std::pair<int, int>, Image> screens;
    auto key = std::make_pair(width, height);
    if (auto it = screens.find(key); it != screens.end()) return it->second;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    LogCapture quiet;
    Crellune::Logic::HeadlessApp app(width, height);
    app.Boot(false);
    app.Open(Crellune::Logic::kGameSceneName, 3);
    return screens[key] = app.render->CaptureScreen();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({1280, 800})->Args({1920, 1080})->Args({2560, 1600})->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void BM_SnapshotPng(benchmark::State& state) {
    const Image& screen = Screen(int(state.range(0)), int(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> png = EncodePng(screen);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_SnapshotPng)->Apply(Sizes);

void BM_SnapshotBase64(benchmark::State& state) {
    const std::vector<uint8_t> png = EncodePng(Screen(int(state.range(0)), int(state.range(1))));
    for (auto _ : state) {
        std::string text = Base64Encode(png);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_SnapshotBase64)->Apply(Sizes);

void BM_SnapshotDesktopSave(benchmark::State& state) {
    const std::string text = Base64Encode(EncodePng(Screen(int(state.range(0)), int(state.range(1)))));
    char pattern[] = "/tmp/crellune-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    Crellune::Utility::DesktopPrintImageHost host;
    LogCapture quiet;
    for (auto _ : state) {
        std::string path = host.Save(text, "Crellune-2024-03-03_14-05-09");
        state.PauseTiming();
        if (path.empty()) state.SkipWithError("not saved");
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SnapshotDesktopSave)->Apply(Sizes);

void BM_SnapshotHandOverFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    LogCapture quiet;
    Crellune::Logic::HeadlessApp app(int(state.range(0)), int(state.range(1)));
    app.Boot(false);
    app.Open(Crellune::Logic::kGameSceneName, 3);
    auto* hub = FindObjectOfType<Crellune::Logic::UIScriptEvents>();
    double firstFrames = 0;
    for (auto _ : state) {
        hub->PrintClickEvent();
        double seconds = 0;
        for (int frame = 0; Crellune::Logic::WebScriptPrint::isRunning; ++frame) {
            auto start = std::chrono::steady_clock::now();
            app.Frames(1);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (frame == 0) firstFrames += seconds;
        }
        state.SetIterationTime(seconds); // the last frame: the one that ended the capture
        quiet.Clear();
    }
    // For comparison: the first frame, which redraws the whole screen without the controls.
    state.counters["first_frame_ms"] = 1000 * firstFrames / double(state.iterations());
}
BENCHMARK(BM_SnapshotHandOverFrame)->Apply(Sizes)->UseManualTime()->Iterations(8);

} // namespace
