/*
 * Computes the pixels per canvas unit from the settings and a target size; it keeps no state, and
 * results that are not finite and positive become 1, so callers can divide by it.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace Korvane::Engine::UI {

float CanvasScaler::ComputeScaleFactor(Vector2 pixels) const {
    auto sane = [](float f) { return std::isfinite(f) && f > 0 ? f : 1.0f; };
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return sane(scaleFactor);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return 1.0f;
    float rx = pixels.x / referenceResolution.x;
    float ry = pixels.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return sane(std::min(rx, ry));
    case ScreenMatchMode::Shrink: return sane(std::max(rx, ry));
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        float m = Mathf::Clamp01(matchWidthOrHeight);
        // Blending logarithms treats doubling and halving as equal steps: ratios 2 and 0.5 at m =
        // 0.5 give 1, where a plain average gives 1.25.
        return sane(std::exp2(Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), m)));
    }
    }
}

} // namespace Korvane::Engine::UI
