// Frame time from the one engine clock. The engine advances it once per frame by the step it is
// given: real elapsed time in the app, any fixed step in tests.
#pragma once

#include <cstdint>

namespace Korvane::Engine {

class Time {
public:
    static float time() { return now; }
    static float deltaTime() { return delta; }
    // Frame time smoothed over recent frames, so one slow frame does not jerk motion.
    static float smoothDeltaTime() { return smoothDelta; }
    static int frameCount() { return frames; }
    static float realtimeSinceStartup() { return now; }

    // Engine only.
    static void Reset();
    static void Advance(float dt);

private:
    static inline float now = 0;
    static inline float delta = 0;
    static inline float smoothDelta = 0;
    static inline int frames = 0;
};

} // namespace Korvane::Engine
