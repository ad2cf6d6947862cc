// ThumbnailRasters: the album's pictures as its cards show them. A card shows a picture's outline
// (the colouring page without its parts), so only the outline is rasterised, at the size the card
// shows it, on a worker thread while the album builds and runs, so a neighbour page's pictures
// are ready before it slides into view. Rasters are kept for the process (one size per
// picture), so coming back to the album costs no rasterising.
//
// Main thread API; the worker only rasterises. Sprites are made on the main thread when asked for.
#pragma once

#include <memory>

namespace Korvane::Engine {
class Sprite;
}

namespace Korvane::Crellune::Logic {

struct ColouringPage;

namespace ThumbnailRasters {

// Starts rasterising `page`'s outline at `scale` (raster pixels per document pixel) unless it is
// made or under way at that scale; `documentPixelsPerUnit` places the sprite as the page's own.
void Request(const std::shared_ptr<const ColouringPage>& page, double scale, float documentPixelsPerUnit);
// The outline sprite for `page` at `scale`: null while it is being made (or after a failure);
// with `wait`, waits for a raster under way.
std::shared_ptr<Engine::Sprite> Get(const ColouringPage* page, double scale, bool wait);
// Drops every raster and waits for the worker (tests; the end of the process).
void Clear();

} // namespace ThumbnailRasters

} // namespace Korvane::Crellune::Logic
