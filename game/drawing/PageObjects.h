// PageObjects: turns a colouring page (ColouringPage) into scene objects.
//
//   <root>               named after the page; UI rectangle of the page's world size; PageRaster
//     Parts              the fillable parts, in document order
//       <part id>        SpriteRenderer (white, so `color` tints it) + AlphaMaskCollider2D
//     Outline            SpriteRenderer with the outline, drawn above the parts; no collider,
//                        so taps go through it to the parts
//
// World size: `documentPixelsPerUnit` document pixels per world unit, whatever the raster size.
// The root's origin is the page's centre; each part sits at the centre of its own pixels, so its
// pixels land exactly where they lie in the whole page, under the same pixels of the outline.
// No pixels exist until the page is shown (PageRaster).
//
// Parts all take partsSortingOrder; among equal orders a later part draws above an earlier one,
// as in the SVG. Load and Build log one error line naming the file and return null when the page
// cannot be read; its warnings (skipped parts, nothing to fill) are logged, each naming the file,
// and the rest still loads.
#pragma once

#include <memory>
#include <string>

#include "game/drawing/ColouringPage.h"

namespace Korvane::Engine {
class GameObject;
class Transform;
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

struct PageObjectSettings {
    float documentPixelsPerUnit = 100;
    int partsSortingLayerID = 0;
    int partsSortingOrder = 0;
    int outlineSortingLayerID = 0;
    int outlineSortingOrder = 1000;
    int layer = 0;           // GameObject layer of every object made
    bool asTemplate = false; // a template (copied with Instantiate) instead of a live object
    Engine::Transform* parent = nullptr;
    std::string name; // root name; empty = the file name without folder and extension
};

class PageObjects {
public:
    static Engine::GameObject* Load(const std::string& path, const PageObjectSettings& settings = {});
    static Engine::GameObject* Build(std::shared_ptr<const ColouringPage> page,
                                     const PageObjectSettings& settings = {});
};

} // namespace Korvane::Crellune::Logic
