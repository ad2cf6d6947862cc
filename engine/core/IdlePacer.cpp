#include "engine/core/IdlePacer.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Engine {

int IdlePacer::AfterFrame(bool presented, bool hadInput, bool switchedScene, float secondsToNextTimer) {
    const bool quiet = !presented && !hadInput && !switchedScene;
    quietFrames = quiet ? quietFrames + 1 : 0;
    if (quietFrames < quietFramesBeforeSleep) return 0;
    if (!(secondsToNextTimer < float(longestSleepMs) / 1000.0f)) return longestSleepMs;
    // Round up: waking a little early would only spin once more.
    return std::max(0, int(std::ceil(secondsToNextTimer * 1000.0f)));
}

} // namespace Korvane::Engine
