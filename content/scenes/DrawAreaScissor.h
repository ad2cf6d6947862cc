// DrawAreaScissor: keeps the drawing camera drawing only the free middle of the screen. It sits on
// that camera's object and, after all updates, sets the camera's scissorRect to the screen area of
// `area` (the drawing area the UI panels leave free), rounded out to whole pixels, so a zoom or pan
// redraws that area and never the panels around it. While `area` is not shown (the UI is hidden
// for a snapshot) the camera draws its whole viewport again.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {
class RectTransform;
}

namespace Korvane::Crellune::Logic {

class DrawAreaScissor final : public Engine::Behaviour {
    KORVANE_COMPONENT(DrawAreaScissor)
  public:
    Engine::Ref<Engine::UI::RectTransform> area;

    void LateUpdate() override;
};

} // namespace Korvane::Crellune::Logic
