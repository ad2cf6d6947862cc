// LineScript: a stroke being drawn. Only the point hand-over exists so far; strokes are not drawn
// yet, so the line handlers never create one.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class LineScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(LineScript)
public:
    void AddPoint(const Engine::Vector3& point) { (void)point; }
};

} // namespace Korvane::Crellune::Logic
