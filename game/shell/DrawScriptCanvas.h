// DrawScriptCanvas: the drawing canvas, parent of every picture's drawing state. The first one
// created survives every scene change; a copy brought by a later scene hands the survivor that
// scene's main camera when the survivor's canvas has lost its own, then removes itself.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class DrawScriptCanvas final : public Engine::Behaviour {
    KORVANE_COMPONENT(DrawScriptCanvas)
public:
    static inline Engine::Ref<DrawScriptCanvas> instance;

    void Awake() override;
};

} // namespace Korvane::Crellune::Logic
