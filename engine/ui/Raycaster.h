// Raycaster: the graphics under a screen point, topmost first, across every canvas. Canvases are
// taken in their order on screen (see Canvas), graphics within one in reverse drawing order. A
// graphic is hit when it is a raycast target inside a group that blocks raycasts, the point lies
// in its rectangle and inside every mask above it, and it is not scaled to nothing.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace Korvane::Engine::UI {

class Canvas;

// Root canvases, topmost first.
std::vector<Canvas*> CanvasesTopmostFirst();
std::vector<RaycastResult> RaycastAll(Vector2 screen);
// The topmost hit, or an invalid result.
RaycastResult RaycastTopmost(Vector2 screen);

} // namespace Korvane::Engine::UI
