// FillFeature: the Fill tools. A press fills the part under the pointer with the current
// content's colour, lifts it above everything drawn so far, records colour and order in the
// picture's drawing state and the fill in its history. A tap that repeats the last recorded fill
// of that part with the same colour changes nothing (it still sounds). The release only restores
// the cursor. The part then fades to its new colour on its own (SoShapeScriptPart).
#pragma once

#include "engine/scene/Component.h"
#include "game/drawing/DrawingFeature.h"

namespace Korvane::Crellune::Logic {

class FillFeature final : public Engine::Behaviour, public DrawingFeature {
    KORVANE_COMPONENT(FillFeature)
  public:
    ToolFeature Feature() const override { return ToolFeature::Fill; }
    void OnClickBegan(GameScriptManager& manager, const PointerSample& pointer) override;
    void OnClickReleased(GameScriptManager& manager, const PointerSample& pointer) override;
};

} // namespace Korvane::Crellune::Logic
