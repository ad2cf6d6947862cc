// PointerSample: the primary pointer of one frame, read once by the game manager and handed to
// the drawing features, so no feature reads the input or converts the pointer itself.
//
// On a desktop the primary pointer is the mouse with its left button; on a mobile platform it is
// the first touch (`touchCount` says how many fingers are down). `phase` is the pointer's state in
// this frame: Began and Ended are the frames of the press and of the release.
#pragma once

#include "engine/core/Math.h"

namespace Korvane::Crellune::Logic {

enum class PointerPhase { None, Began, Held, Ended };

struct PointerSample {
    PointerPhase phase = PointerPhase::None;
    bool mobile = false;
    int touchCount = 0;
    // Screen pixels, bottom-left origin, z = 0: the mouse, or the first touch ((0, 0) without one).
    Engine::Vector3 screenPoint;
    // The screen point through the drawing camera, z = 0; `hasWorldPoint` is false without one.
    Engine::Vector3 worldPoint;
    bool hasWorldPoint = false;
    // Time::frameCount() of the frame it was taken in.
    int frame = -1;
};

} // namespace Korvane::Crellune::Logic
