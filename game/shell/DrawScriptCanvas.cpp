/*
 * Keeps the first drawing canvas across scene loads and removes later copies.
 */
#include "game/shell/DrawScriptCanvas.h"

#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void DrawScriptCanvas::Awake() {
    if (!instance) {
        instance = this;
        DontDestroyOnLoad(gameObject());
        return;
    }
    if (instance.Get() == this) return;
    // A survivor that still has a camera keeps it; only an empty slot takes the current main
    // camera.
    if (auto* canvas = instance->GetComponent<UI::Canvas>(); canvas && !canvas->worldCamera)
        canvas->worldCamera = Camera::main();
    DestroyImmediate(gameObject());
}

} // namespace Korvane::Crellune::Logic
