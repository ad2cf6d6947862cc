// Random: the engine's one source of random numbers, for everything the game leaves to chance
// (paint drips, stamp tilts). A small PCG generator, seeded from the clock at start-up; tests call
// InitState to get the same sequence every run.
//
//   Range(float min, float max): uniform over the closed range [min, max] (either order).
//   Range(int min, int max):     uniform over min .. max - 1; min when max <= min.
#pragma once

#include <cstdint>

namespace Korvane::Engine {

class Random {
  public:
    static void InitState(uint64_t seed);
    static float Range(float min, float max);
    static int Range(int min, int max);
    // Uniform over [0, 1].
    static float value();

  private:
    static uint32_t Next();
};

} // namespace Korvane::Engine
