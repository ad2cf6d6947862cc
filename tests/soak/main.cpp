// crellune_soak [frames] [seed] [check every]: the monkey soak. Prints what it did and exits non-zero when an
// invariant broke, with the command that repeats the run. Needs SDL_VIDEODRIVER=dummy and
// SDL_AUDIODRIVER=dummy (./scripts/soak sets them and builds with the sanitizers).
// The window is a quarter of the app's sizes a side (320x200 first), since under the sanitizers
// the software renderer's pixels are most of a frame; CRELLUNE_SOAK_WINDOW_SCALE=1 runs at full size.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/soak/Monkey.h"

using namespace Korvane::Crellune::Soak;

constexpr double kSmallWindow = 0.25;

int main(int argc, char** argv) {
    MonkeyOptions options;
    options.frames = 20000;
    options.seed = 1;
    if (argc > 1) options.frames = std::strtol(argv[1], nullptr, 10);
    if (argc > 2) options.seed = std::strtoull(argv[2], nullptr, 10);
    if (argc > 3) options.checkEvery = std::strtol(argv[3], nullptr, 10);
    options.windowScale = kSmallWindow;
    if (const char* scale = std::getenv("CRELLUNE_SOAK_WINDOW_SCALE")) options.windowScale = std::atof(scale);
    if (options.frames <= 0 || !(options.windowScale > 0) || options.windowScale > 4) {
        std::fprintf(stderr, "usage: %s [frames] [seed] [frames between bounded checks]\n", argv[0]);
        return 2;
    }
    options.progressEvery = options.frames >= 100000 ? 50000 : 0;
    options.progress = [](const std::string& line) {
        std::printf("soak: %s\n", line.c_str());
        std::fflush(stdout);
    };

    MonkeyReport r = RunMonkey(options);
    std::printf("soak: seed %llu, %ld frames in %.1f s (%.0f frames/s), window scale %g\n",
                static_cast<unsigned long long>(options.seed), r.frames, r.seconds,
                r.seconds > 0 ? r.frames / r.seconds : 0.0, options.windowScale);
    std::printf("soak: actions:");
    for (const auto& [kind, n] : r.actions)
        std::printf(" %s %ld;", kind.c_str(), n);
    std::printf("\nsoak: %ld bounded checks; live objects after a clear %zu first, %zu at most (peak %zu); "
                "heap after a clear %zu MiB first, %zu MiB at most\n",
                r.checks, r.baselineObjects, r.peakObjectsAfterClear, r.peakObjects, r.baselineHeap >> 20,
                r.peakHeapAfterClear >> 20);
    for (const auto& [line, n] : r.logLines)
        std::printf("soak: logged %ld x %s (first in frame %ld)\n", n, line.c_str(), r.logFirst[line]);
    if (r.ok()) {
        std::printf("soak: all invariants held\n");
        return 0;
    }
    for (const MonkeyReport::Check& c : r.checkLog)
        std::printf("soak: check at frame %ld: %zu objects, heap %zu MiB, screen %dx%d\n", c.frame, c.objects,
                    c.heap >> 20, c.width, c.height);
    for (const std::string& f : r.failures)
        std::printf("soak: FAILED %s\n", f.c_str());
    const std::string scale = options.windowScale == kSmallWindow
                                  ? ""
                                  : "CRELLUNE_SOAK_WINDOW_SCALE=" + std::to_string(options.windowScale) + " ";
    std::printf("soak: repeat with: %s./scripts/soak %ld %llu %ld\n", scale.c_str(), r.failedAtFrame + 1,
                static_cast<unsigned long long>(options.seed), options.checkEvery);
    return 1;
}
