// Picture loading around librsvg: the "Parts" group, part ids, sizes and rasters. The first byte
// picks the raster scale (0.05 .. 2.5), the rest is the SVG. Whatever comes back must hang
// together: a picture that loaded has its size and every part inside it.
#include <cstdlib>

#include "engine/render/SvgPicture.h"
#include "fuzz/FuzzTarget.h"

using namespace Korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Crellune::Fuzz::SilenceLog();
    if (size < 1) return 0;
    const float scale = 0.05f + 2.45f * float(data[0]) / 255.0f;
    Engine::SvgPicture p = Engine::SvgPicture::FromMemory(Crellune::Fuzz::Text(data + 1, size - 1), scale);
    if (!p.ok) {
        if (p.error.empty()) std::abort(); // a failure always says why
        return 0;
    }
    if (p.width < 1 || p.height < 1 || p.outline.Width() != p.width || p.outline.Height() != p.height)
        std::abort();
    for (const Engine::SvgPart& part : p.parts) {
        const Engine::RectInt& r = part.placement;
        if (part.id.empty() || r.x < 0 || r.y < 0 || r.x + r.width > p.width || r.y + r.height > p.height)
            std::abort();
        if (!part.image.Empty() && (part.image.Width() != r.width || part.image.Height() != r.height))
            std::abort();
    }
    return 0;
}
