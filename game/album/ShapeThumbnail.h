// ShapeThumbnail: makes a picture copy drawn by sprites behave like a UI image that fills its
// rectangle. A picture is authored at `naturalSize` (its rectangle's size when copied); the
// thumbnail scales its children so the picture fits its current rectangle with the aspect kept,
// centred on the pivot, and does it again whenever the rectangle changes size (the album grid
// is re-sized when the screen's aspect changes). The copy's own scale comes on top.
//
// A colouring page's copy shows its outline from ThumbnailRasters (made on a worker thread at the
// size shown, kept for the process) instead of rasterising the whole page itself: its PageRaster
// is switched off. A card in view waits for its raster; one out of view takes it when it is done.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class ShapeThumbnail final : public Engine::Behaviour {
    KORVANE_COMPONENT(ShapeThumbnail)
  public:
    Engine::Vector2 naturalSize{1, 1};

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
    // Scales the children for the current rectangle (nothing when its size is unchanged) and asks
    // for the outline's raster at the size it is shown now.
    void Fit();
    // The scale the children have now.
    float ChildScale() const { return childScale; }
    // Puts the outline's raster on it when it is made; `wait` waits for it (a card in view).
    void ShowOutline(bool wait);

  private:
    // Raster pixels per document pixel the outline needs on screen; 0 when no camera shows it.
    double WantedScale() const;

    Engine::Vector2 fittedFor{-1, -1};
    float childScale = 1;
    double requested = 0;  // the outline raster asked for
    double shownScale = 0; // the one on the outline now
    // The children's authored positions, taken at the first fit.
    std::vector<Engine::Vector3> authored;
};

} // namespace Korvane::Crellune::Logic
