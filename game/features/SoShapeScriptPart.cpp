#include "game/features/SoShapeScriptPart.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/drawing/DrawingContents.h"

namespace Korvane::Crellune::Logic {

using Engine::Color;

bool SoShapeScriptPart::SameColor(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}

// The order is taken when the part is created: a fill in the frame a picture is first shown (before
// its parts start) has already raised it by the time Start runs.
void SoShapeScriptPart::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (Engine::SpriteRenderer* renderer = spriteRenderer.Get()) initialSortingOrder = renderer->sortingOrder;
}

// Runs when the part is first shown, after the picture's drawing state exists.
void SoShapeScriptPart::Start() {
    if (!spriteRenderer) spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;

    // Restore what the drawing state holds for this part, without a fade. A part without a colour
    // entry keeps its template's look and fades to white.
    const DrawingContents* contents = AreaScript::Current();
    if (!contents) return;
    const auto color = contents->shapePartsColors.find(gameObject()->name);
    if (color == contents->shapePartsColors.end()) return;
    renderer->color = color->second;
    targetColor = color->second;
    const auto order = contents->shapePartsSortingOrder.find(gameObject()->name);
    if (order != contents->shapePartsSortingOrder.end()) renderer->sortingOrder = order->second;
}

void SoShapeScriptPart::Update() { LerpToColor(); }

void SoShapeScriptPart::LerpToColor() {
    Engine::SpriteRenderer* renderer = spriteRenderer.Get();
    if (!renderer) return;
    if (SameColor(renderer->color, targetColor)) return;
    renderer->color = Color::Lerp(renderer->color, targetColor, colorLerpSpeed * Engine::Time::smoothDeltaTime());
}

void SoShapeScriptPart::ApplyInitialSortingOrder() {
    if (auto* renderer = GetComponent<Engine::SpriteRenderer>()) renderer->sortingOrder = initialSortingOrder;
}

} // namespace Korvane::Crellune::Logic
