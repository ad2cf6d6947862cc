#pragma once
// IAlphaTarget: anything whose opacity an animation clip can tween.
// Sprite renderers and UI graphics implement it; the Animator finds it by
// dynamic_cast over the target object's components, so the animation module
// needs no knowledge of either renderer.

namespace Korvane::Engine {

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    // Opacity in 0..1 (the colour's alpha channel).
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

} // namespace Korvane::Engine
