// ContentSizeFitter: sizes its own RectTransform to what the grid on the same object needs
// (a scroll view's content that grows with its pages). Each axis is either left alone or set
// to the preferred size; the size is applied in the UI's frame pass, before the grid lays out.
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class ContentSizeFitter final : public Behaviour {
    KORVANE_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Rebuild();
};

} // namespace Korvane::Engine::UI
