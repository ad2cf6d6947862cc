/*
 * Reads a content's colour and picture and switches its selection animation, with a fallback where
 * the gradient key, image or animator is absent.
 */
#include "game/drawing/ToolScriptContent.h"

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

// The empty test must come first, since front() on an empty vector is undefined; keys red, blue
// give red.
Color ToolScriptContent::GetColor() const {
    return gradientColor.colorKeys.empty() ? Color::white() : gradientColor.colorKeys.front().color;
}

SpriteAsset ToolScriptContent::GetImageSprite() const {
    auto* image = GetComponent<UI::Image>();
    return image ? image->sprite : SpriteAsset{};
}

void ToolScriptContent::EnableSelection() {
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("RunScale", true);
}

void ToolScriptContent::DisableSelection() {
    if (auto* animator = GetComponent<Animator>()) animator->SetBool("RunScale", false);
}

} // namespace Korvane::Crellune::Logic
