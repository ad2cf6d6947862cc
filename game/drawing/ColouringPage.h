// ColouringPage: the colouring-page format, read from one SVG.
//
// Format: the group with id "Parts" holds the fillable regions as its direct children, each with
// an id unique in the document and drawn white. Everything else in the document is the outline,
// drawn on top of the parts as one layer.
//
// Assemble reads the structure and where each part lies; it rasterises nothing, so a catalogue of
// pages costs little until one is shown. Rasterise draws every part, cut to its own visible
// pixels, and the outline at one scale (the raster is the document's pixel size x scale).
//
// Failures come back as values, never as crashes or log lines (the caller logs, naming `name`):
// - unreadable file, broken SVG, no "Parts" group, no usable size: ok = false and `error` says why;
// - a child of "Parts" without an id, or with an id already used earlier in the document, is left
//   out and named in `warnings`; the rest of the page loads;
// - a page that loads but has nothing to fill (an empty "Parts" group, no part that draws
//   anything, or a page so small that no part covers a pixel) loads with one warning saying so.
// - a page over the document limits (SvgLimits), with more than kMaxParts parts, or whose parts
//   together cover more than kMaxPartCover times the page (each part is a raster of its own):
//   ok = false, `error` names the limit.
// Rasters are capped by a memory budget: FitScale gives the largest scale up to the wanted one
// whose raster stays within kRasterBudgetPixels.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SvgDocument.h"

namespace Korvane::Crellune::Logic {

struct ColouringPage {
    static constexpr const char* kPartsGroupId = "Parts";
    // Whole-page raster area (pixels) the budget allows: 8 Mpx, about 2.6 times a 1024 x 768 page
    // in each direction, i.e. 32 MB for the outline and as much again for the parts.
    static constexpr int64_t kRasterBudgetPixels = int64_t(8) << 20;
    // Drawn pages have a few dozen parts that tile the page, overlapping a little (our pictures:
    // at most 17 parts, covering 1.6 times the page).
    static constexpr int kMaxParts = 256;
    static constexpr double kMaxPartCover = 4;

    struct Part {
        std::string id;
        Engine::Rect bounds; // document pixels, top-left origin; empty when the part draws nothing
    };
    struct Raster {
        double scale = 0;
        int width = 0, height = 0;                   // the whole page's raster size
        std::vector<Engine::SvgElementRaster> parts; // as `parts` of the page, in order
        Engine::Image outline;                       // width x height
        std::vector<std::string> problems;           // parts that could not be drawn
    };

    bool ok = false;
    std::string name; // the file (or what the caller named the bytes), for log lines
    std::string error;
    std::vector<std::string> warnings;
    double width = 0, height = 0; // document pixels
    std::vector<Part> parts;      // in document order
    std::shared_ptr<const Engine::SvgDocument> document;

    static ColouringPage Assemble(std::string_view svg, const std::string& name);
    static ColouringPage Load(const std::string& path);

    // The largest scale <= `wanted` whose raster fits the budget (and cairo's size limit).
    double FitScale(double wanted) const;
    // Needs ok; an empty raster (scale 0) for a scale that gives no pixels, or when `cancel` is
    // set while it runs (checked between parts). Safe on any thread.
    Raster Rasterise(double scale, const std::atomic<bool>* cancel = nullptr) const;
};

} // namespace Korvane::Crellune::Logic
