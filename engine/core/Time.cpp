#include "engine/core/Time.h"

#include <algorithm>

namespace Korvane::Engine {

void Time::Reset() {
    now = 0;
    delta = 0;
    smoothDelta = 0;
    frames = 0;
}

void Time::Advance(float dt) {
    dt = std::max(0.0f, dt);
    delta = dt;
    now += dt;
    // Exponential smoothing; the first frame seeds it.
    smoothDelta = frames == 0 ? dt : smoothDelta + (dt - smoothDelta) * 0.2f;
    ++frames;
}

} // namespace Korvane::Engine
