// StampFeature: the Stamp tools. A press places a sticker ("Stamp", from the game manager's
// stampTemplate) at the pointer through the drawing camera, under the shown picture's drawing
// state: tilted by a whole number of degrees from -15 to 14, stacked above everything drawn so far,
// recorded in the picture's history, showing the sprite of the current content's UI image, tinted
// with the content's colour when it applies colour. The tool's sound plays at full volume.
// A press without a content with a picture, or without a template with a sprite renderer, places
// and records nothing. The release restores the cursor.
#pragma once

#include "engine/scene/Component.h"
#include "game/drawing/DrawingFeature.h"

namespace Korvane::Crellune::Logic {

class StampFeature final : public Engine::Behaviour, public DrawingFeature {
    KORVANE_COMPONENT(StampFeature)
  public:
    ToolFeature Feature() const override { return ToolFeature::Stamp; }
    void OnClickBegan(GameScriptManager& manager, const PointerSample& pointer) override;
    void OnClickReleased(GameScriptManager& manager, const PointerSample& pointer) override;

    // Tilts are drawn from kMinTilt up to, not including, kMaxTilt degrees.
    static constexpr int kMinTilt = -15;
    static constexpr int kMaxTilt = 15;
};

} // namespace Korvane::Crellune::Logic
