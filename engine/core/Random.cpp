#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>

namespace Korvane::Engine {

namespace {

struct Pcg32 {
    uint64_t state = 0;
    uint64_t increment = 1442695040888963407ull;

    void Seed(uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ull + increment;
        const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
    }
};

Pcg32& Generator() {
    static Pcg32 generator = [] {
        Pcg32 g;
        g.Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return g;
    }();
    return generator;
}

} // namespace

void Random::InitState(uint64_t seed) {
    Generator().Seed(seed);
}

uint32_t Random::Next() {
    return Generator().Next();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both ends can come up.
    return static_cast<float>(Next() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    const float t = value();
    const float result = min + (max - min) * t;
    // Rounding must not step outside the range.
    return min <= max ? std::clamp(result, min, max) : std::clamp(result, max, min);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    // Multiply-shift maps 32 random bits onto the span without a modulo's bias towards low values.
    const uint64_t pick = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

} // namespace Korvane::Engine
