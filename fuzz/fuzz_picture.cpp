// Colouring pages around librsvg: the "Parts" group, part ids, sizes, the raster budget and the
// rasters. The first byte picks the wanted scale (0.05 .. 2.5), the rest is the SVG. Whatever comes
// back must hang together: a page that loaded has a size, named parts, and a raster within the
// budget whose parts sit inside it.
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "game/drawing/ColouringPage.h"

using namespace Korvane;
using Crellune::Logic::ColouringPage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Crellune::Fuzz::SilenceLog();
    if (size < 1) return 0;
    const double wanted = 0.05 + 2.45 * double(data[0]) / 255.0;
    ColouringPage page = ColouringPage::Assemble(Crellune::Fuzz::Text(data + 1, size - 1), "fuzz.svg");
    if (!page.ok) {
        if (page.error.empty()) std::abort(); // a failure always says why
        return 0;
    }
    if (!(page.width > 0) || !(page.height > 0) || !page.document) std::abort();
    for (const ColouringPage::Part& part : page.parts)
        if (part.id.empty()) std::abort();
    const double scale = page.FitScale(wanted);
    if (!(scale >= 0) || scale > wanted) std::abort();
    ColouringPage::Raster r = page.Rasterise(scale);
    if (r.scale == 0) return 0; // no pixels at this scale
    if (int64_t(r.width) * r.height > ColouringPage::kRasterBudgetPixels) std::abort();
    if (r.outline.Width() != r.width || r.outline.Height() != r.height || r.parts.size() != page.parts.size())
        std::abort();
    for (const Engine::SvgElementRaster& part : r.parts) {
        const Engine::RectInt& p = part.placement;
        if (part.image.Empty()) continue;
        if (p.x < 0 || p.y < 0 || p.x + p.width > r.width || p.y + p.height > r.height) std::abort();
        if (part.image.Width() != p.width || part.image.Height() != p.height) std::abort();
    }
    return 0;
}
