// LineFeature: the Line tools. Strokes are not drawn yet; the handlers do nothing so far.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/drawing/DrawingFeature.h"
#include "game/features/LineScript.h"

namespace Korvane::Crellune::Logic {

class LineFeature final : public Engine::Behaviour, public DrawingFeature {
    KORVANE_COMPONENT(LineFeature)
public:
    ToolFeature Feature() const override { return ToolFeature::Line; }
    void OnClickBegan(GameScriptManager& manager, const PointerSample& pointer) override;
    void OnClickReleased(GameScriptManager& manager, const PointerSample& pointer) override;
    void OnPointer(GameScriptManager& manager, const PointerSample& pointer) override;
    void OnPointerLost(GameScriptManager& manager) override;
    bool IsDrawing() const override { return currentLine.Get() != nullptr; }

    // The stroke being drawn, or null.
    LineScript* GetCurrentLine() const { return currentLine.Get(); }

private:
    Engine::Ref<LineScript> currentLine;
};

} // namespace Korvane::Crellune::Logic
