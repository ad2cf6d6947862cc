// SvgDocument: one parsed SVG (librsvg + cairo) that can be rasterised again and again, at any
// scale: the whole document, the document with some elements left out, or one element alone cut
// to its visible pixels. Nothing here knows what the elements mean; content formats build on it.
//
// Sizes: the document's own pixel size comes from absolute width/height, else the viewBox. A
// document without one is refused with a reason that says which attribute is wrong. Rasters are
// document size x scale, rounded up, at most 16384 pixels a side.
//
// Limits: librsvg has no time limit, and a few kilobytes can keep it busy for minutes (a chain of
// filters over a large region, many masked, filtered or translucent groups, each a layer of its
// own, a path that crosses itself thousands of times). Before anything is drawn, a document is read once for
// what it asks for and refused, with the limit it broke in `error`, when it is over one of SvgLimits.
// Hand-drawn pictures and icons stay far below them.
//
// Images are straight-alpha RGBA. `clear` is the colour given to fully transparent pixels (white
// for shapes that are tinted later, so filtering shows no dark fringe).
//
// Threads: librsvg is used by one thread at a time. Every call here takes LibraryLock(), so a
// document may be rasterised on a worker thread while the main thread loads another.
//
// Failures come back as values (null document, empty image) with the reason in `error`, never as
// exceptions or log lines; the caller logs.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"

typedef struct _RsvgHandle RsvgHandle;

namespace Korvane::Engine {

struct SvgLimits {
    static constexpr size_t kMaxBytes = size_t(256) << 10;
    static constexpr int kMaxElements = 2000; // also counting what the copies <use> makes draw
    static constexpr int kMaxDepth = 16;      // elements within elements, the root counted
    static constexpr int kMaxUses = 64;
    // Filter primitives (<fe...>), and elements drawn through a filter or a mask (a stylesheet
    // that names either counts as applying it to every element). A full-page blur at the largest
    // raster takes about a third of a second.
    static constexpr int kMaxFilterPrimitives = 4;
    static constexpr int kMaxEffects = 4;
    // Elements drawn into a layer of their own (group opacity, clip path, filter, mask): a
    // full-raster layer each.
    static constexpr int kMaxLayers = 64;
    // Points in path data and points lists, all paths together. Filling and stroking cost grows
    // faster than the points where paths cross themselves (3,000 points: a few seconds at worst;
    // our most detailed picture has 1,260).
    static constexpr int kMaxPathPoints = 3000;
};

// Why `svg` is over SvgLimits, or empty when it is within them (or cannot be read as XML, which
// the parser reports on its own).
std::string SvgOverLimits(std::string_view svg);

// An element cut to its visible pixels, placed by a pixel rectangle within the whole raster.
struct SvgElementRaster {
    Image image; // empty when the element draws nothing inside the raster
    RectInt placement;
};

// A direct child element of some element, as the document lists it.
struct SvgChild {
    std::string tag;
    std::string id;            // empty when the element has none
    bool idUsedBefore = false; // another element earlier in the document has the same id
};

class SvgDocument {
  public:
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    static std::shared_ptr<SvgDocument> FromMemory(std::string_view svg, std::string* error = nullptr);
    // The file's bytes; a missing file, a directory or an unreadable file is an error naming it.
    static std::shared_ptr<SvgDocument> Load(const std::string& path, std::string* error = nullptr);

    // The document's own size in pixels (> 0).
    double Width() const { return docWidth; }
    double Height() const { return docHeight; }
    // Raster size at `scale` (document size x scale, rounded up); 0 x 0 when out of range.
    RectInt RasterSize(double scale) const;

    // The direct children of the first element with id `parentId`; false when there is none.
    bool ChildrenOf(const std::string& parentId, std::vector<SvgChild>& out) const;
    // Where the element draws, in document pixels (x, y = top-left); empty when it draws nothing
    // or is unknown.
    Rect ElementBounds(const std::string& id) const;

    // The element alone at `scale`, cut to its visible pixels.
    SvgElementRaster RenderElement(const std::string& id, double scale, Color32 clear,
                                   std::string* error = nullptr) const;
    // The whole document at `scale`, without the elements whose ids are listed.
    Image RenderDocument(double scale, const std::vector<std::string>& hiddenIds = {},
                         std::string* error = nullptr) const;

    static std::mutex& LibraryLock();

  private:
    SvgDocument() = default;
    std::string bytes;
    RsvgHandle* handle = nullptr;
    double docWidth = 0, docHeight = 0;
};

// Reads a whole file; false with a reason naming the path (missing, a directory, unreadable).
bool ReadFileBytes(const std::string& path, std::string& out, std::string* error = nullptr);

// The whole document fitted into width x height (aspect kept, centred, as the SVG's
// preserveAspectRatio says), e.g. for icons. Empty image on failure, with the reason in `error`.
Image RasteriseSvg(const std::string& path, int width, int height, std::string* error = nullptr);
Image RasteriseSvgFromMemory(std::string_view svg, int width, int height, std::string* error = nullptr);

} // namespace Korvane::Engine
