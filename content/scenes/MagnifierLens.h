// MagnifierLens: the plumbing between the magnifier camera and the image that shows it. It sits on
// the magnifier camera's object and, after all updates, keeps that camera enabled only while the
// `output` image is shown (a hidden lens costs nothing), renders it into a texture of the output's
// size in screen pixels (made anew when that size changes), and sets its orthographic size so the
// lens shows the drawing `magnification` times larger than the `view` camera does.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Camera;
}
namespace Korvane::Engine::UI {
class RawImage;
}

namespace Korvane::Crellune::Logic {

class MagnifierLens final : public Engine::Behaviour {
    KORVANE_COMPONENT(MagnifierLens)
  public:
    Engine::Ref<Engine::UI::RawImage> output;
    Engine::Ref<Engine::Camera> view;
    float magnification = 2;

    void LateUpdate() override;
};

} // namespace Korvane::Crellune::Logic
