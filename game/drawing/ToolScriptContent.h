// ToolScriptContent: one content of a tool (a colour, a stamp picture). The content's object also
// carries a UI image whose sprite is the content's picture, an animator whose bool "RunScale"
// shows the selection, and optionally a UI button and a drop-shadow effect.
//
// The content's colour is the first colour key of `gradientColor`; strokes take the whole gradient.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Gradient.h"
#include "engine/scene/Component.h"
#include "game/drawing/DrawingTypes.h"

namespace Korvane::Crellune::Logic {

class ToolScriptContent final : public Engine::Behaviour {
    KORVANE_COMPONENT(ToolScriptContent)
public:
    Engine::Gradient gradientColor;
    SpriteAsset sprite; // texture of strokes of a repeated-texture tool
    bool applyColor = true;

    // The content's colour: the first colour key's colour, all four components as the key holds
    // them; opaque white when the gradient has no colour key.
    Engine::Color GetColor() const;

    // The sprite of the content's own UI image (its picture in the contents row).
    SpriteAsset GetImageSprite() const;

    void EnableSelection();
    void DisableSelection();
};

} // namespace Korvane::Crellune::Logic
