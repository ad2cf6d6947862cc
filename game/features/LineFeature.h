// LineFeature: the Line tools. A press creates a stroke ("Line", from the game manager's
// lineTemplate) under the shown picture's drawing state, stacks it above everything drawn so far,
// records it in that picture's history and gives it the tool's material (its own textured one
// with square ends for a repeated-texture tool), the content's gradient when the content applies
// colour, and the thickness times the tool's factor as its width. Each frame of the drag adds the
// pointer through the drawing camera. The release keeps the stroke, turns a tap into a dot (a
// round-ended tool) or discards it with its order and history element, then removes the stroke's
// LineScript. The magnifier output is shown while a stroke is drawn.
//
// A stroke belongs to the drawing state it was started in: stepping to another picture while
// drawing leaves the release acting on the stroke's own picture and history.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/drawing/DrawingContents.h"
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

    // Half the diagonal of a tap's dot: its second point lies this far left and down of the first.
    static constexpr float kDotOffset = 0.015f;

  private:
    void ShowMagnifier(GameScriptManager& manager, bool shown);

    Engine::Ref<LineScript> currentLine;
    // Where the current stroke was started, and what its release needs of that press.
    Engine::Ref<DrawingContents> lineContents;
    int lineOrder = 0;
    bool lineRoundedEdges = true;
};

} // namespace Korvane::Crellune::Logic
