// Cost of smoothing one more point of a stroke of 50, 500 and 5000 points: the full pass the stroke
// renderer runs per accepted point (fit all points, sample all curves) against the incremental
// smoother, which refits and resamples only the last two curves.
#include "game/features/BezierScriptt.h"
#include "game/features/IncrementalBezier.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

using Korvane::Crellune::Logic::IncrementalBezier;
using Korvane::Engine::Vector3;

namespace {

// A drag-like stroke: steps of 0.05 to 0.25 world units with a slowly wandering heading, folded back
// into a 20 x 20 area so long strokes scribble over a canvas instead of running off it.
std::vector<Vector3> MakeStroke(int count) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Vector3> points{{0, 0, 0}};
    float heading = 0.0f;
    for (int i = 1; i < count; ++i) {
        heading += (unit(rng) - 0.5f) * 0.9f;
        float step = 0.05f + 0.2f * unit(rng);
        Vector3 next = points.back() + Vector3{step * std::cos(heading), step * std::sin(heading), 0};
        if (std::fabs(next.x) > 10.0f || std::fabs(next.y) > 10.0f) {
            heading += 3.14159265f;
            next = points.back() + Vector3{step * std::cos(heading), step * std::sin(heading), 0};
        }
        points.push_back(next);
    }
    return points;
}

void BM_FullPassAddPoint(benchmark::State& state) {
    const std::vector<Vector3> points = MakeStroke(static_cast<int>(state.range(0)));
    std::size_t drawingPoints = 0;
    for (auto _ : state) {
        BezierScriptt bezier;
        bezier.Interpolate(points, 0.3f);
        std::vector<Vector3> result = bezier.GetDrawingPoints2();
        drawingPoints = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["drawingPoints"] = static_cast<double>(drawingPoints);
}

// Each iteration starts from the same stroke of n - 1 points and times adding the n-th. The copy that
// restores the stroke is not timed; it reuses the grown buffers, as a live stroke would.
void BM_IncrementalAddPoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Vector3> points = MakeStroke(n);
    IncrementalBezier prepared;
    for (int i = 0; i + 1 < n; ++i) prepared.AddPoint(points[i]);
    IncrementalBezier smoother;
    for (auto _ : state) {
        smoother = prepared;
        auto start = std::chrono::steady_clock::now();
        smoother.AddPoint(points.back());
        benchmark::DoNotOptimize(smoother.Points().data());
        benchmark::ClobberMemory();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["drawingPoints"] = static_cast<double>(smoother.Points().size());
}

} // namespace

BENCHMARK(BM_FullPassAddPoint)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IncrementalAddPoint)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond);
