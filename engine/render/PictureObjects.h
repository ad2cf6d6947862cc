// PictureObjects: turns a colouring picture (SvgPicture) into scene objects.
//
//   <root>               named after the picture (the file name without extension)
//     Parts              the fillable parts, in document order
//       <part id>        SpriteRenderer (white, so `color` tints it) + SpriteMaskCollider2D
//     Outline            SpriteRenderer with the outline, drawn above the parts; no collider,
//                        so taps go through it to the parts
//
// World placement: the root's origin is the centre of the full raster; a raster pixel (X, Y)
// (top-left origin) has its centre at ((X + 0.5 - W/2) / ppu, (H/2 - Y - 0.5) / ppu). Each part
// sits at the centre of its placement rectangle with a centred pivot, so its pixels land exactly
// where they lie in the full raster, under the same pixels of the outline.
//
// Parts all take partsSortingOrder; among equal orders a later part draws above an earlier one,
// as in the SVG. Load logs one error line naming the file and returns null when the picture
// cannot be read; parts the loader skipped are logged as warnings and the rest still loads.
#pragma once

#include <string>

#include "engine/render/SvgPicture.h"

namespace Korvane::Engine {

class GameObject;
class Transform;

struct PictureObjectSettings {
    // Raster pixels per world unit; ignored when worldHeight > 0.
    float pixelsPerUnit = 100;
    // > 0: the whole picture is this many world units tall (a 768-pixel-high picture rasterised
    // at scale 2 and a worldHeight of 7.68 gives 200 pixels per unit).
    float worldHeight = 0;
    // SvgPicture rasterisation scale used by Load (e.g. 2.5 for pictures viewed zoomed in).
    float rasterScale = 1;
    // Part and outline textures get mip levels, so a picture rasterised for zooming in still
    // draws smooth when shown smaller.
    bool mipmaps = true;
    int sortingLayerID = 0;
    int partsSortingOrder = 0;
    int outlineSortingOrder = 1000;
    int layer = 0;             // GameObject layer of every object made
    bool asTemplate = false;   // a template (copied with Instantiate) instead of a live object
    Transform* parent = nullptr;
    std::string name;          // root name; empty = the file name (Load) or "Picture" (Build)
};

class PictureObjects {
public:
    static GameObject* Load(const std::string& path, const PictureObjectSettings& settings = {});
    // From an already loaded picture; null (with an error line) when `picture.ok` is false.
    static GameObject* Build(const SvgPicture& picture, const PictureObjectSettings& settings = {});
    // The pixels per unit `settings` give for `picture`.
    static float PixelsPerUnit(const SvgPicture& picture, const PictureObjectSettings& settings);
};

} // namespace Korvane::Engine
