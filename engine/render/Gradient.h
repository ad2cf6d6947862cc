// Gradient: a colour ramp over 0..1 made of colour keys (rgb) and alpha keys, evaluated
// separately and blended linearly between neighbouring keys; before the first key and after the
// last one the end key holds. Strokes take a whole gradient along their length; a tool's colour is
// its first colour key.
//
// A new gradient is opaque white (white keys and alpha 1 at times 0 and 1). With no colour keys
// the rgb is white, with no alpha keys the alpha is 1.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Korvane::Engine {

struct GradientColorKey {
    Color color; // rgb is used; a is ignored (alpha comes from the alpha keys)
    float time = 0;
    bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
  public:
    Gradient();

    // Replaces both key lists. Times are clamped to 0..1 and the keys sorted by time (keys with
    // equal times keep their order), so colorKeys[0] is the earliest colour.
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    // A gradient of one colour (its alpha included) along the whole range.
    static Gradient Solid(const Color& c);

    // Colour at t (clamped to 0..1). Works on unsorted keys too, in case the public vectors were
    // edited directly: the keys bracketing t are found by a scan, without allocating.
    Color Evaluate(float t) const;
    // True when every key has the same colour and every alpha key the same alpha.
    bool IsUniform() const;

    bool operator==(const Gradient&) const = default;

    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};

} // namespace Korvane::Engine
