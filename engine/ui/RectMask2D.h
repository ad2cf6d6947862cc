// RectMask2D: clips everything below it to its own rectangle, for drawing and for pointer
// raycasts alike (a scroll view's viewport). Assumes the mask is not rotated against its canvas;
// the clip is the axis-aligned box around its corners.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class RectMask2D final : public Behaviour {
    KORVANE_COMPONENT(RectMask2D)
};

} // namespace Korvane::Engine::UI
