// IdlePacer: when the app's frame loop may sleep, and for how long. A frame is quiet when it
// presented nothing new, took no input and did not switch scenes (the new scene's first frame is
// still to come). After `quietFramesBeforeSleep` quiet frames in a row the loop waits for an
// event, but no longer than the next scheduled timer (a delayed call, a routine waiting seconds)
// and never longer than `longestSleepMs`, which also wakes time-driven behaviours now and then.
#pragma once

namespace Korvane::Engine {

class IdlePacer {
  public:
    int quietFramesBeforeSleep = 30;
    int longestSleepMs = 250;

    // After every frame: how many milliseconds to wait for an event, 0 = go on with the next frame.
    int AfterFrame(bool presented, bool hadInput, bool switchedScene, float secondsToNextTimer);

  private:
    int quietFrames = 0;
};

} // namespace Korvane::Engine
