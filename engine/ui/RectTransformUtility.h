// RectTransformUtility: between screen pixels (bottom-left origin) and a UI element's local space,
// through the element's root canvas (its camera, or none for an overlay).
#pragma once

#include "engine/core/Math.h"

namespace Korvane::Engine::UI {

class RectTransform;

namespace RectTransformUtility {

// The screen point in `rect`'s local space; false when the element has no canvas or its canvas
// cannot be reached from the screen.
bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, Vector2& local);
bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen);
// A world point of something under `rect`'s canvas, in screen pixels.
Vector2 WorldToScreenPoint(RectTransform* rect, const Vector3& world);

} // namespace RectTransformUtility
} // namespace Korvane::Engine::UI
