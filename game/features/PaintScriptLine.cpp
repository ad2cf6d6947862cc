/*
 * Animates one drip as a two-point line. The setters store the start and target values, Begin
 * writes the starting line and enables the animation, and Update then calls Step each frame until
 * a step changes nothing, when the behaviour destroys itself.
 */
#include "game/features/PaintScriptLine.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace Korvane::Crellune::Logic {

using Engine::Vector3;

namespace {
// The clamp stops a long frame from overshooting: speed 6 with a 0.5 s frame gives 3, which
// becomes 1 and lands on the target.
float Lerp01(float a, float b, float f) {
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}
} // namespace

void PaintScriptLine::Awake() {
    if (!lineRenderer) lineRenderer = GetComponent<Engine::LineRenderer>();
}

void PaintScriptLine::SetWidthDetails(float newStartWidth, float newTargetWidth) {
    startWidth = newStartWidth;
    endWidth = newStartWidth;
    targetWidth = newTargetWidth;
}

// Both ends start at the same point, so the drip grows from zero length.
void PaintScriptLine::SetPointsDetails(const Vector3& newFirstPoint, const Vector3& newTargetPoint) {
    firstPoint = newFirstPoint;
    secondPoint = newFirstPoint;
    targetPoint = newTargetPoint;
}

void PaintScriptLine::Begin() {
    Engine::LineRenderer* renderer = lineRenderer.Get();
    if (!renderer) return;
    renderer->SetPositionCount(2);
    renderer->SetPosition(0, firstPoint);
    renderer->SetPosition(1, secondPoint);
    renderer->startWidth = startWidth;
    renderer->endWidth = endWidth;
    isLerping = true;
}

// Only x and y ease; z stays that of the first point. The upper end and its width never move here.
bool PaintScriptLine::Step(float dt) {
    const Vector3 before = secondPoint;
    const float widthBefore = endWidth;
    secondPoint.x = Lerp01(secondPoint.x, targetPoint.x, moveLerpSpeed * dt);
    secondPoint.y = Lerp01(secondPoint.y, targetPoint.y, moveLerpSpeed * dt);
    endWidth = Lerp01(endWidth, targetWidth, widthLerpSpeed * dt);
    if (Engine::LineRenderer* renderer = lineRenderer.Get()) {
        renderer->SetPosition(1, secondPoint);
        renderer->startWidth = startWidth;
        renderer->endWidth = endWidth;
    }
    return !(secondPoint == before && endWidth == widthBefore);
}

void PaintScriptLine::Update() {
    if (!isLerping) return;
    const bool moved = Step(Engine::Time::smoothDeltaTime());
    // Settled: every later step would leave the same numbers (at this frame rate), so stop for good.
    if (!moved && !neverRetire && Engine::Time::smoothDeltaTime() > 0) {
        isLerping = false;
        Engine::Destroy(this);
    }
}

} // namespace Korvane::Crellune::Logic
