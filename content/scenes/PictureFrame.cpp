/*
 * Finds the frame rectangle by name, then centres and uniformly scales its own object to it.
 */
#include "content/scenes/PictureFrame.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

bool PictureFrame::Fit() {
    // Searched by name only while the reference is empty, not on each frame.
    if (!frame) {
        GameObject* found = GameObject::Find(frameName);
        frame = found ? found->GetComponent<UI::RectTransform>() : nullptr;
        if (!frame) return false;
    }
    Vector3 corners[4];
    frame->GetWorldCorners(corners);
    float width = corners[2].x - corners[0].x;
    float height = corners[2].y - corners[0].y;
    if (width <= 0 || height <= 0 || pictureSize.x <= 0 || pictureSize.y <= 0) return false;

    // The tighter side decides: a 10.24 x 3.84 frame gives min(1, 0.5) * 0.94 = 0.47 for the
    // default 10.24 x 7.68 picture.
    float scale = margin * std::min(width / pictureSize.x, height / pictureSize.y);
    Transform* t = transform();
    Vector3 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f, 0};
    Vector3 size{scale, scale, 1};
    // Only write on a change, so an idle screen stays idle for the renderer.
    if (!(t->position() == centre)) t->SetPosition(centre);
    if (!(t->localScale == size)) t->localScale = size;
    return true;
}

} // namespace Korvane::Crellune::Logic
