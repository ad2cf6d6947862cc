// CanvasScaler: how many screen pixels one canvas unit takes, so one authored layout stays sane on
// every screen (1024x600 phones to 2560x1600 tablets). On a screen-space canvas's object.
//   ConstantPixelSize    one unit = scaleFactor pixels.
//   ScaleWithScreenSize  the layout is authored for referenceResolution; the factor follows the
//                        screen: MatchWidthOrHeight blends (in log space) between matching the
//                        width (0) and the height (1); Expand never crops (the smaller ratio),
//                        Shrink never leaves a margin (the larger one).
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class CanvasScaler final : public Behaviour {
    KORVANE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    // The factor for a target of `pixels` (always > 0; bad settings give 1).
    float ComputeScaleFactor(Vector2 pixels) const;
};

} // namespace Korvane::Engine::UI
