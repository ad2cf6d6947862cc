// SoShapeScriptPart: the behaviour on every fillable part of a picture (a sprite with its own 2D
// collider, a child of the picture's "Parts").
//
// A fill, an undo or redo, or clearing writes `targetColor`; the part then fades its renderer's
// colour towards it each frame (7 x smoothed frame time of the remaining difference, so a frame
// of 1/7 s or longer lands at once). When a part first starts it takes its colour and sorting
// order from the current picture's drawing state, so a restored part shows its state without a
// fade. The part's object name is its key in that state.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "game/history/FillablePart.h"

namespace Korvane::Crellune::Logic {

class SoShapeScriptPart final : public Engine::Behaviour, public FillablePart {
    KORVANE_COMPONENT(SoShapeScriptPart)
  public:
    // The renderer's sorting order when the part was created, before any stored state.
    int initialSortingOrder = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // One step of the colour fade.
    void LerpToColor();
    void ApplyInitialSortingOrder() override;
    void SetColor(const Engine::Color& color) override { targetColor = color; }
    // Back to opaque white.
    void ApplyInitialColor() override { targetColor = Engine::Color::white(); }

    // The colour the part is fading towards.
    Engine::Color targetColor = Engine::Color::white();

    // Sum of the squared component differences below 1e-10.
    static bool SameColor(const Engine::Color& a, const Engine::Color& b);

  private:
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    static inline float colorLerpSpeed = 7.0f;
};

} // namespace Korvane::Crellune::Logic
