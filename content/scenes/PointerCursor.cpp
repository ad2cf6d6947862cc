#include "content/scenes/PointerCursor.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void PointerCursor::Start() {
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetEnabled(!Input::isMobilePlatform());
}

void PointerCursor::LateUpdate() {
    const Camera* camera = Camera::main();
    if (!camera) return;
    Vector3 at = camera->ScreenToWorldPoint(Input::mousePosition());
    at.z = 0;
    // Only a real move is written, so a still pointer leaves the screen idle.
    if (!(transform()->position() == at)) transform()->SetPosition(at);
}

} // namespace Korvane::Crellune::Logic
