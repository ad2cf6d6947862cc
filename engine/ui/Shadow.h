// Shadow: a drop shadow under the graphic on the same object: the same shape again, moved by
// effectDistance (canvas units, x right, y up) and drawn first in effectColor (its alpha times the
// graphic's when useGraphicAlpha). Switched on and off with SetEnabled.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class Shadow final : public Behaviour {
    KORVANE_COMPONENT(Shadow)
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

} // namespace Korvane::Engine::UI
