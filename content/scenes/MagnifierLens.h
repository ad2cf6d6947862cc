// MagnifierLens: the plumbing between the magnifier camera and the image that shows it. It sits on
// the magnifier camera's object and, after all updates, keeps that camera enabled only while the
// `output` image is shown (a hidden lens costs nothing), renders it into a texture of the output's
// size in screen pixels (made anew when that size changes), and sets its orthographic size so the
// lens shows the drawing `magnification` times larger than the `view` camera does; up to a
// third more where the view's picture cache holds that much detail, so the lens copies the
// cache at its own resolution.
//
// The texture lands on the screen pixel for pixel, so it is sampled without filtering; the `rim`
// image (a ring with a drop shadow outside it, `rimMargin` canvas units past the output on each
// side) is drawn for the size it has on screen too, for the same reason: a moving lens redraws its
// square on every frame, and filtered sampling is what would cost most there. The ring is
// `ringScale` times the output across, so the picture's edge lies under its dark band: what the
// ring would hide is neither copied into the texture nor drawn and redrawn on the screen.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {
class Camera;
}
namespace Korvane::Engine::UI {
class Image;
class RawImage;
} // namespace Korvane::Engine::UI

namespace Korvane::Crellune::Logic {

class MagnifierLens final : public Engine::Behaviour {
    KORVANE_COMPONENT(MagnifierLens)
  public:
    Engine::Ref<Engine::UI::RawImage> output;
    Engine::Ref<Engine::UI::Image> rim;
    Engine::Ref<Engine::Camera> view;
    float magnification = 2;
    float rimMargin = 8;
    float ringScale = 1;

    void LateUpdate() override;

    // The lens camera's pixels per world unit for a view camera.
    float LensPixelsPerUnit(const Engine::Camera& viewCamera) const;

  private:
    static constexpr float kSharpestReach = 1.3f;
    void FitRim(int width, int height);
    int rimWidth = 0, rimHeight = 0;
};

} // namespace Korvane::Crellune::Logic
