// StampFeature: the Stamp tools. Stamps are not placed yet; the release restores the cursor.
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
};

} // namespace Korvane::Crellune::Logic
