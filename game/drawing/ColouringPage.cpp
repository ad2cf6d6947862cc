/*
 * Builds a colouring page from SVG text and renders it as separate part images plus an outline
 * without the parts. Assemble parses and checks the document: an error ends it before the page is
 * marked usable, while a warning leaves the page usable. FitScale finds a scale whose raster stays
 * within the pixel budget, and Rasterise draws at a given scale. Both return an empty result for a
 * page that isn't ok.
 */
#include "game/drawing/ColouringPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

ColouringPage ColouringPage::Assemble(std::string_view svg, const std::string& name) {
    ColouringPage page;
    page.name = name;
    std::string problem;
    std::shared_ptr<SvgDocument> doc = SvgDocument::FromMemory(svg, &problem);
    if (!doc) {
        page.error = problem;
        return page;
    }
    std::vector<SvgChild> children;
    if (!doc->ChildrenOf(kPartsGroupId, children)) {
        page.error = std::string("no group with id \"") + kPartsGroupId + "\"";
        return page;
    }
    page.width = doc->Width();
    page.height = doc->Height();
    // Checked before the loop, so a document with far too many parts is refused without measuring
    // each one.
    if (children.size() > size_t(kMaxParts)) {
        page.error = "too costly to draw: " + std::to_string(children.size()) + " parts, at most " +
                     std::to_string(kMaxParts);
        return page;
    }
    int covering = 0;
    double covered = 0; // part areas within the page, added up
    for (const SvgChild& child : children) {
        if (child.id.empty()) {
            page.warnings.push_back("a <" + child.tag + "> in \"Parts\" has no id and was skipped");
            continue;
        }
        // Bounds and rasters are asked for by id, so a repeated id can't single out this element.
        if (child.idUsedBefore) {
            page.warnings.push_back("part \"" + child.id +
                                    "\" skipped: its id is already used earlier in the document");
            continue;
        }
        const Rect bounds = doc->ElementBounds(child.id);
        // Smaller parts are still kept; this count only decides whether to warn that there is
        // nothing to fill.
        if (bounds.width >= 1 && bounds.height >= 1) ++covering;
        // Clips the part to the page: from -20 to 50 on a page 100 wide counts as 50. Overlapping
        // parts each count in full, so the total can exceed the page's area.
        const double w = std::min<double>(bounds.xMax(), page.width) - std::max<double>(bounds.x, 0);
        const double h = std::min<double>(bounds.yMax(), page.height) - std::max<double>(bounds.y, 0);
        // Both sides are tested, because a part off the page in both directions has two negative
        // sides with a positive product.
        if (w > 0 && h > 0) covered += w * h;
        page.parts.push_back({child.id, bounds});
    }
    // On a page without area nothing can be covered, so this is false and the division below isn't
    // reached.
    if (covered > kMaxPartCover * page.width * page.height) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "too costly to draw: the parts cover %.1f times the page, at most %g",
                      covered / (page.width * page.height), kMaxPartCover);
        page.parts.clear();
        page.error = text;
        return page;
    }
    if (covering == 0) {
        std::string why;
        if (page.parts.empty())
            why = children.empty() ? "the \"Parts\" group is empty" : "no part in \"Parts\" can be used";
        else if (page.width < 1 || page.height < 1)
            why = "the page is " + std::to_string(page.width) + " x " + std::to_string(page.height) +
                  " pixels, too small to show";
        else
            why = "no part draws anything a pixel wide";
        page.warnings.push_back("nothing to fill: " + why);
    }
    page.document = std::move(doc);
    page.ok = true;
    return page;
}

ColouringPage ColouringPage::Load(const std::string& path) {
    std::string svg, problem;
    if (!ReadFileBytes(path, svg, &problem)) {
        ColouringPage page;
        page.name = path;
        page.error = problem;
        return page;
    }
    return Assemble(svg, path);
}

double ColouringPage::FitScale(double wanted) const {
    if (!ok || !(wanted > 0) || !std::isfinite(wanted)) return 0;
    const double area = width * height;
    double scale = wanted;
    // If the budget were 4 million pixels, a 1000 x 1000 page wanted at 3 would need 9 million,
    // and the scale would become sqrt(4) = 2.
    if (area * scale * scale > double(kRasterBudgetPixels))
        scale = std::sqrt(double(kRasterBudgetPixels) / area);
    // Sides are rounded up: step down until the raster itself fits (and cairo's side limit).
    for (int i = 0; i < 400 && width * scale > 1 && height * scale > 1; ++i) {
        const RectInt size = document->RasterSize(scale);
        // Widened before multiplying, since two large sides can overflow an int: 50000 x 50000 is
        // 2.5 billion.
        if (!size.Empty() && int64_t(size.width) * size.height <= kRasterBudgetPixels) break;
        // An empty size means no raster can be made at this scale, so the step is coarse; a raster
        // slightly over budget needs only a fine one, to lose little sharpness.
        scale *= size.Empty() ? 0.98 : 0.9995;
    }
    return scale;
}

ColouringPage::Raster ColouringPage::Rasterise(double scale, const std::atomic<bool>* cancel) const {
    Raster raster;
    if (!ok) return raster;
    const RectInt size = document->RasterSize(scale);
    if (size.Empty()) return raster;
    raster.scale = scale;
    raster.width = size.width;
    raster.height = size.height;
    raster.parts.reserve(parts.size());
    // A null pointer means the work can't be cancelled. Relaxed order is enough because no other
    // data is read on the strength of the flag.
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    for (const Part& part : parts) {
        // Polled between parts, so a part being drawn is finished first; a cancelled run returns
        // an empty raster, not a partial one.
        if (cancelled()) return {};
        std::string problem;
        // A part without width gets an empty raster instead of being left out, so raster.parts
        // keeps the same indices as parts.
        raster.parts.push_back(part.bounds.width > 0
                                   ? document->RenderElement(part.id, scale, {255, 255, 255, 0}, &problem)
                                   : SvgElementRaster{});
        // A part that reports a problem is noted and the rest are still drawn.
        if (!problem.empty()) raster.problems.push_back("part \"" + part.id + "\": " + problem);
    }
    if (cancelled()) return {};
    std::string problem;
    raster.outline = document->RenderDocument(scale, {kPartsGroupId}, &problem);
    if (!problem.empty()) raster.problems.push_back("outline: " + problem);
    return raster;
}

} // namespace Korvane::Crellune::Logic
