// Monkey: the whole app, headless, pressed by a random child for as many frames as asked.
//
// It composes the app the way main() does (UI events, sound, rendering into an offscreen,
// resizable target, the first scene) and drives it with scripted input drawn from one seed:
// taps, drags, one- to three-finger touches with pinches, the wheel, keys, presses on whatever
// buttons, triggers and scroll views the running scene holds (found every time, so new controls
// join by themselves), scene switches, odd window sizes and uneven frame times.
//
// After every frame it checks what must always hold:
//   - at most one catalogue picture is shown, none outside the drawing scene;
//   - every history's pointer lies in -1..size-1;
//   - in the drawing scene, the drawing gate is closed while no pointer is down;
//   - no object of an unloaded scene is still alive;
//   - no picture's drawing state has gone (a lost drawing).
// Every `checkEvery` frames it releases everything, clears every picture in the drawing scene and
// checks that live objects and heap stay near what the first clear left.
//
// The same seed and frame count give the same run; a failing run prints the command that repeats it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Korvane::Crellune::Soak {

struct MonkeyOptions {
    uint64_t seed = 1;
    long frames = 10000;
    // Frames between the bounded-growth checks (0: never).
    long checkEvery = 3000;
    int width = 1280, height = 800;
    // Every window size (the first and the resizes) times this; a small window keeps a sanitizer
    // frame cheap while every frame is still rendered. Sizes up to 64 pixels a side stay as drawn.
    double windowScale = 1.0;
    // Progress lines (every `progressEvery` frames); empty for none.
    std::function<void(const std::string&)> progress;
    long progressEvery = 0;
};

struct MonkeyReport {
    long frames = 0;                   // frames stepped
    std::vector<std::string> failures; // broken invariants, first one first (the run stops there)
    long failedAtFrame = -1;
    std::map<std::string, long> actions;  // what the monkey did, by kind
    std::map<std::string, long> logLines; // distinct error and warning lines the app logged, counted
    std::map<std::string, long> logFirst; // the frame each of them was first logged in
    long checks = 0;                      // bounded-growth checks done
    size_t baselineObjects = 0, peakObjectsAfterClear = 0;
    size_t baselineHeap = 0, peakHeapAfterClear = 0; // bytes
    size_t peakObjects = 0;
    struct Check {
        long frame;
        size_t objects, heap;
        int width, height;
    };
    std::vector<Check> checkLog; // every bounded-growth check, in order
    double seconds = 0;
    bool ok() const { return failures.empty(); }
};

MonkeyReport RunMonkey(const MonkeyOptions& options);

// Heap bytes in use now (the sanitizer's count under ASan).
size_t HeapInUse();

} // namespace Korvane::Crellune::Soak
