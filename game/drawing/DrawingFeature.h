// DrawingFeature: what a press, drag and release does with the tools of one ToolFeature (a
// stroke, a fill, a stamp). Each feature is a behaviour on the game manager's object; the manager
// finds it there, turns the frame's input into one PointerSample and calls its handlers from its
// own public ones (LineFeatureOnClickBegan, FillFeatureOnClickBegan, ...). A manager without the
// feature of the current tool simply does nothing with the press.
#pragma once

#include "game/drawing/PointerSample.h"
#include "game/drawing/Tool.h"

namespace Korvane::Crellune::Logic {

class GameScriptManager;

class DrawingFeature {
  public:
    virtual ~DrawingFeature() = default;

    virtual ToolFeature Feature() const = 0;
    virtual void OnClickBegan(GameScriptManager& manager, const PointerSample& pointer) = 0;
    virtual void OnClickReleased(GameScriptManager& manager, const PointerSample& pointer) = 0;
    // Every frame the feature is dispatched to, after the press or release handling.
    virtual void OnPointer(GameScriptManager& manager, const PointerSample& pointer) {
        (void)manager;
        (void)pointer;
    }
    // The pointer stopped being a single press (a second finger, or none): stop following it.
    virtual void OnPointerLost(GameScriptManager& manager) { (void)manager; }
    // True while a press of this feature is in progress (a stroke being drawn).
    virtual bool IsDrawing() const { return false; }
};

} // namespace Korvane::Crellune::Logic
