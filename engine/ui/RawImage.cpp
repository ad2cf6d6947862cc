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
    const int n = std::clamp(ellipseSegments, 3, 256);
    std::vector<Vector2> points, uvs;
    std::vector<int> indices;
    points.reserve(size_t(n) + 1);
    uvs.reserve(size_t(n) + 1);
    indices.reserve(size_t(n) * 3);
    auto add = [&](Vector2 local) {
        float fx = (local.x - r.x) / r.width, fy = (r.yMax() - local.y) / r.height;
        points.push_back(local);
        uvs.push_back({u0 + fx * (u1 - u0), vTop + fy * (vBottom - vTop)});
    };
    const Vector2 centre = r.center();
    add(centre);
    for (int i = 0; i < n; ++i) {
        const float angle = 2.0f * 3.14159265f * float(i) / float(n);
        add({centre.x + 0.5f * r.width * std::cos(angle), centre.y + 0.5f * r.height * std::sin(angle)});
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    draw.Mesh(points, uvs, indices, color, texture.get());
}

} // namespace Korvane::Engine::UI
