/*
 * Switches the button's selection animation and gives access to its icon, looking up the component
 * on each call and keeping no selection state here.
 */
#include "game/drawing/Tool.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void Tool::EnableSelection() {
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("RunScale", true);
}

void Tool::DisableSelection() {
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("RunScale", false);
}

SpriteAsset Tool::GetIconSprite() const {
    auto* image = GetComponent<UI::Image>();
    return image ? image->sprite : SpriteAsset{};
}

// Without an image the sprite is dropped, and GetIconSprite still returns an empty one.
void Tool::SetIconSprite(const SpriteAsset& sprite) {
    if (auto* image = GetComponent<UI::Image>()) image->sprite = sprite;
}

} // namespace Korvane::Crellune::Logic
