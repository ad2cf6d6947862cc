// ShapesCanvas: the canvas that holds the live copies of every catalogue picture and survives
// scene changes.
//
// The first canvas created becomes `instance`: it survives, finds the picture counter text
// ("ShapeOrder") and builds one hidden copy of each catalogue picture under `shapesContainer`,
// which then replaces the template in the catalogue entry. A canvas brought along by a later
// visit of the drawing scene hands the survivor a camera if its own is gone, refreshes the
// counter reference and destroys itself.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/drawing/DrawingTypes.h"

namespace Korvane::Crellune::Logic {

class ShapesCanvas final : public Engine::Behaviour {
    KORVANE_COMPONENT(ShapesCanvas)
public:
    // The surviving canvas; empty before the first drawing scene.
    static inline Engine::Ref<ShapesCanvas> instance;
    // Parent of every picture copy (authored).
    Engine::Ref<Engine::Transform> shapesContainer;
    // The picture counter, e.g. "3/12".
    static inline Engine::Ref<Engine::UI::Text> shapeOrder;

    void Awake() override;

    // Looks up the active object "ShapeOrder" unless the stored counter is still alive.
    static void SetShapeOrderReference();
    // Rebuilds the picture copies under `shapesContainer` from the catalogue.
    void InstantiateShapes();
};

} // namespace Korvane::Crellune::Logic
