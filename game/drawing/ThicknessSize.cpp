/*
 * Marks a thickness choice through its image's alpha alone; without an image on the object, both
 * calls do nothing.
 */
#include "game/drawing/ThicknessSize.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void ThicknessSize::EnableSelection() {
    if (auto* image = GetComponent<UI::Image>()) image->color.a = 0.5f;
}

void ThicknessSize::DisableSelection() {
    if (auto* image = GetComponent<UI::Image>()) image->color.a = 1.0f;
}

} // namespace Korvane::Crellune::Logic
