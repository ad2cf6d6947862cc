// ShapesManager: the picture catalogue and the index of the picture the drawing scene shows.
//
// One manager survives every scene change: the first one created becomes `instance` (its object
// survives, `lastSelectedShape` starts at 0); a manager placed in a later scene destroys its own
// object at once and leaves the survivor untouched. Other code reads `instance->shapes` and reads
// and writes `instance->lastSelectedShape` directly.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

class ShapesManager final : public Engine::Behaviour {
    KORVANE_COMPONENT(ShapesManager)
public:
    // One catalogue entry. `gameTemplate` is the picture as the drawing scene uses it: a UI
    // element with an image, optionally a child "Parts" holding the fillable parts. Once the
    // shapes canvas exists it refers to the canvas's live copy instead of the template.
    // An entry whose `gameTemplate` is empty is an authoring error: it shows no picture but keeps
    // its place, so indexes stay aligned with the drawing states.
    struct Shape {
        bool showContents = true; // carried with the picture; nothing reads it
        Engine::Ref<Engine::GameObject> gameTemplate;
    };

    // The catalogue, picture 1 first.
    std::vector<Shape> shapes;
    // 0-based index into `shapes` of the picture the drawing scene shows.
    int lastSelectedShape = 0;

    // The surviving manager; empty until the first one is created.
    static inline Engine::Ref<ShapesManager> instance;

    void Awake() override;

    // The entry at `index`, or null when the index is outside the catalogue.
    const Shape* ShapeAt(int index) const;
    int Count() const { return static_cast<int>(shapes.size()); }
};

} // namespace Korvane::Crellune::Logic
