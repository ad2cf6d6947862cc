// Graphic: the base of everything a canvas draws (images, raw images, text). It needs a
// RectTransform on its object and a Canvas above it; without either it is neither drawn nor hit.
//
// Colour: `color` is the authored colour (code sets it, e.g. a half transparent thickness
// choice); the tint is a second multiplier owned by buttons for their hover / press / disabled
// looks, so a button's look never overwrites the colour content gave its image.
// raycastTarget: whether pointer raycasts stop at this graphic (a fully transparent graphic still
// catches them; that is how invisible hit areas are made).
// The animator tweens the colour's alpha through IAlphaTarget, except on an object that also has
// a CanvasGroup: the group then fades the object and everything below it, and the graphic leaves
// its own alpha alone (so a tween is not applied twice).
#pragma once

#include "engine/animation/AlphaTarget.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class Canvas;
class GraphicDraw;
class RectTransform;

class Graphic : public Behaviour, public IAlphaTarget {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    float GetAlpha() const override;
    void SetAlpha(float a) override;

    Color tint() const { return tintColor; }
    void SetTint(const Color& c) { tintColor = c; }

    RectTransform* rectTransform() const;
    // The root canvas this graphic belongs to, or null.
    Canvas* canvas() const;

    // Whether a point in this graphic's local space hits it (inside its rectangle).
    virtual bool Raycast(Vector2 localPoint) const;
    // Adds what this graphic shows (called by its canvas while collecting draw items).
    virtual void Draw(GraphicDraw& draw) { (void)draw; }

private:
    Color tintColor = Color::white();
    mutable Ref<RectTransform> cachedRect;
};

} // namespace Korvane::Engine::UI
