// PictureFrame: keeps the pictures inside the free middle of the drawing screen. Each frame it
// looks at the UI rectangle named `frameName` (the drawing area between the tool bars) and places
// and scales its own object so a picture of `pictureSize` world units fits that rectangle with a
// small margin, whatever the window's size. It sits on the pictures' container, which survives
// scene changes, and finds the rectangle again in every visit.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {
class RectTransform;
}

namespace Korvane::Crellune::Logic {

class PictureFrame final : public Engine::Behaviour {
    KORVANE_COMPONENT(PictureFrame)
public:
    std::string frameName = "DrawArea";
    Engine::Vector2 pictureSize{10.24f, 7.68f};
    float margin = 0.94f; // fraction of the free rectangle the picture may take

    void Update() override { Fit(); }
    // Places the object now; false while the frame rectangle is missing or empty.
    bool Fit();

private:
    Engine::Ref<Engine::UI::RectTransform> frame;
};

} // namespace Korvane::Crellune::Logic
