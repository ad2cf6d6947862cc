// PaintScriptLine: one paint drip, a two-point line whose lower end runs down to `targetPoint`
// while its end width eases to `targetWidth` (each frame closes speed x smoothed frame time of the
// remaining gap, the fraction clamped to 0..1). The stroke renderer configures it and calls Begin.
//
// A drip whose step no longer changes anything has settled: it removes this behaviour, leaving its
// line renderer as drawn, so thousands of old drips cost nothing per frame. The lower end then
// sits where running on would keep it.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class PaintScriptLine final : public Engine::Behaviour {
    KORVANE_COMPONENT(PaintScriptLine)
  public:
    Engine::Ref<Engine::LineRenderer> lineRenderer;

    void Awake() override;
    void Update() override;

    Engine::LineRenderer* GetLineRenderer() const { return lineRenderer.Get(); }
    void SetWidthDetails(float newStartWidth, float newTargetWidth);
    void SetPointsDetails(const Engine::Vector3& newFirstPoint, const Engine::Vector3& newTargetPoint);
    void SetMoveLerpSpeed(float speed) { moveLerpSpeed = speed; }
    void SetWidthLerpSpeed(float speed) { widthLerpSpeed = speed; }
    void Begin();
    // One step of the animation with frame time dt; false once it changes nothing.
    bool Step(float dt);

    bool IsLerping() const { return isLerping; }
    // Keeps animating after settling (only to compare with a drip that retires).
    bool neverRetire = false;

  private:
    bool isLerping = false;
    float startWidth = 0;
    float endWidth = 0;
    float targetWidth = 0;
    float widthLerpSpeed = 0;
    float moveLerpSpeed = 0;
    Engine::Vector3 firstPoint;
    Engine::Vector3 secondPoint;
    Engine::Vector3 targetPoint;
};

} // namespace Korvane::Crellune::Logic
