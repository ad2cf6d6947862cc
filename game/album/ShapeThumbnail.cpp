#include "game/album/ShapeThumbnail.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void ShapeThumbnail::Fit() {
    auto* rect = GetComponent<UI::RectTransform>();
    if (!rect) return;
    const Vector2 size = rect->size();
    if (size == fittedFor) return;
    fittedFor = size;
    if (naturalSize.x <= 0 || naturalSize.y <= 0 || size.x <= 0 || size.y <= 0) return;
    const float k = std::min(size.x / naturalSize.x, size.y / naturalSize.y);
    // The picture's origin is its centre: it goes on the rectangle's centre.
    const Rect r = rect->rect();
    const Vector3 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    const std::vector<Transform*>& children = transform()->Children();
    if (authored.size() != children.size()) {
        authored.clear();
        for (Transform* child : children)
            authored.push_back(child->localPosition);
    }
    for (size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i];
        if (child->gameObject()->GetComponent<UI::RectTransform>()) continue; // laid out by the UI
        child->localScale = {k, k, 1};
        child->localPosition = centre + authored[i] * k;
    }
    childScale = k;
}

} // namespace Korvane::Crellune::Logic
