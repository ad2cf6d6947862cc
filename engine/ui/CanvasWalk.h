// CanvasWalk: the graphics of one root canvas in drawing order (depth first, parents before
// children, components in order), each with what its ancestors impose on it: the canvas groups'
// opacity and raycast blocking, the clip of enclosing masks and the cached layer they go into. Drawing and raycasting both use
// it, so what is hit is exactly what is drawn.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Korvane::Engine {
class CachedLayer;
}

namespace Korvane::Engine::UI {

class Canvas;
class Graphic;

struct CanvasItem {
    Graphic* graphic = nullptr;
    float groupAlpha = 1;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip; // in the root canvas's local space
    const CachedLayer* layer = nullptr; // the nearest cached layer above or on the graphic
};

void CollectCanvasItems(Canvas* root, std::vector<CanvasItem>& out);

} // namespace Korvane::Engine::UI
