// What several benchmarks share: frame times reported as counters, and the pieces of a heavy
// drawing (a wandering stroke, a soft round sticker) so every bench draws the same kind of scene.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace Bench {

// Sorts `ms` (per-frame milliseconds) and sets the min_ms, p50_ms, p99_ms and max_ms counters.
inline void ReportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["min_ms"] = ms.front();
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

// A stroke as a child scribbles it: `count` points `step` apart from a random start in the
// rectangle, turning a little at each point. `uni(a, b)` draws a uniform float.
template <class Uniform>
std::vector<Korvane::Engine::Vector3> WanderingStroke(Uniform&& uni, float halfWidth, float halfHeight,
                                                      int count = 200, float step = 0.03f) {
    std::vector<Korvane::Engine::Vector3> points;
    points.reserve(size_t(count));
    Korvane::Engine::Vector3 p{uni(-halfWidth, halfWidth), uni(-halfHeight, halfHeight), 0};
    float heading = uni(0, 6.28f);
    for (int i = 0; i < count; ++i) {
        points.push_back(p);
        heading += uni(-0.3f, 0.3f);
        p += Korvane::Engine::Vector3(std::cos(heading), std::sin(heading), 0) * step;
    }
    return points;
}

// A 64 x 64 white disc with a soft rim, the benches' sticker.
inline std::shared_ptr<Korvane::Engine::Texture2D> SoftDiscTexture() {
    auto texture = Korvane::Engine::Texture2D::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float d = std::hypot(x - 31.5f, y - 31.5f) / 31.5f;
            texture->SetPixel(x, y, {1, 1, 1, Korvane::Engine::Mathf::Clamp01((1 - d) * 4)});
        }
    texture->Apply();
    return texture;
}

} // namespace Bench
