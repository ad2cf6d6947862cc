#include "engine/ui/RawImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
    if (ellipseSegments <= 0) {
        draw.Quad(r, {u0, vTop, u1 - u0, vBottom - vTop}, color, texture.get());
        return;
    }
    // The ellipse in horizontal bands: each pixel row crosses two triangles, where a fan from the
    // centre would cut every row into as many spans as it has segments.
    const int n = std::clamp(ellipseSegments, 3, 256);
    const int bands = std::max(2, n / 2);
    std::vector<Vector2> points, uvs;
    std::vector<int> indices;
    points.reserve(size_t(bands + 1) * 2);
    uvs.reserve(size_t(bands + 1) * 2);
    indices.reserve(size_t(bands) * 6);
    auto add = [&](Vector2 local) {
        float fx = (local.x - r.x) / r.width, fy = (r.yMax() - local.y) / r.height;
        points.push_back(local);
        uvs.push_back({u0 + fx * (u1 - u0), vTop + fy * (vBottom - vTop)});
    };
    const Vector2 centre = r.center();
    for (int k = 0; k <= bands; ++k) {
        const float angle = 3.14159265f * (float(k) / float(bands) - 0.5f); // bottom to top
        const float halfWidth = 0.5f * r.width * std::cos(angle),
                    y = centre.y + 0.5f * r.height * std::sin(angle);
        add({centre.x - halfWidth, y});
        add({centre.x + halfWidth, y});
        if (k == 0) continue;
        const int left = 2 * k, below = 2 * (k - 1);
        indices.insert(indices.end(), {below, below + 1, left + 1, below, left + 1, left});
    }
    draw.Mesh(points, uvs, indices, color, texture.get());
}

} // namespace Korvane::Engine::UI
