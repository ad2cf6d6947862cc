#include "engine/ui/RawImage.h"

#include "engine/ui/GraphicDraw.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

void RawImage::Draw(GraphicDraw& draw) {
    RectTransform* rt = rectTransform();
    if (!rt || !texture || !draw.Visible(color)) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    auto clamp = [](float v) { return Mathf::Clamp01(v); };
    // Bottom-left uvRect to the target's top-left uv convention.
    float u0 = clamp(uvRect.xMin()), u1 = clamp(uvRect.xMax());
    float vTop = clamp(1 - uvRect.yMax()), vBottom = clamp(1 - uvRect.yMin());
    draw.Quad(r, {u0, vTop, u1 - u0, vBottom - vTop}, color, texture.get());
}

} // namespace Korvane::Engine::UI
