// SvgPicture: rasterises a colouring picture from one SVG (librsvg + cairo) into its fillable
// parts and its outline layer.
//
// Content format: the group with id "Parts" holds the fillable regions as its direct children,
// each with an id unique in the document and drawn white. Everything else in the document is the
// outline, drawn on top of the parts as one layer.
//
// Every part is cut to its own visible pixels and placed by a pixel rectangle within the full
// raster (top-left origin). Images are straight alpha; fully transparent pixels of a part are
// white so a tinted, filtered part shows no dark fringe. `scale` multiplies the document's own
// pixel size, so a picture viewed zoomed in can be rasterised sharper (e.g. 2.0).
//
// Failures come back as values, never as crashes or log lines (the caller logs):
// - unreadable file, broken SVG, no "Parts" group, no usable size: ok = false and `error` says why;
// - a part that cannot be rendered on its own (no id, or an id already used earlier in the
//   document, e.g. a second part with the same id) is skipped and named in `warnings`; the rest
//   of the picture loads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

namespace Korvane::Engine {

struct SvgPart {
    std::string id;
    Image image;       // cropped to its visible pixels; empty if the part draws nothing
    RectInt placement; // where `image` sits within the full raster, in pixels
};

struct SvgPicture {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;

    int width = 0, height = 0; // raster size in pixels (document size x scale, rounded up)
    float scale = 1;
    std::vector<SvgPart> parts; // in document order
    Image outline;              // width x height: the document without the "Parts" group

    static SvgPicture Load(const std::string& path, float scale = 1.0f);
    static SvgPicture FromMemory(std::string_view svg, float scale = 1.0f);
};

// The whole document fitted into width x height (aspect kept, centred, as the SVG's
// preserveAspectRatio says), e.g. for icons. Empty image on failure, with the reason in `error`.
Image RasteriseSvg(const std::string& path, int width, int height, std::string* error = nullptr);
Image RasteriseSvgFromMemory(std::string_view svg, int width, int height, std::string* error = nullptr);

} // namespace Korvane::Engine
