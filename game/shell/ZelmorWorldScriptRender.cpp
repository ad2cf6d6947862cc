/*
 * Puts the canvas on this object into world space at start; without a canvas nothing happens.
 */
#include "game/shell/ZelmorWorldScriptRender.h"

#include "engine/ui/Canvas.h"

namespace Korvane::Crellune::Logic {

void ZelmorWorldScriptRender::Start() {
    if (auto* canvas = GetComponent<Engine::UI::Canvas>())
        canvas->renderMode = Engine::UI::RenderMode::WorldSpace;
}

} // namespace Korvane::Crellune::Logic
