// DrawingContents: the drawing state of one picture. It sits on the picture's drawing-state object
// ("<picture> Contents", a child of the game manager's drawing area) next to the picture's
// History; the object's children are the picture's strokes ("Line") and stamps ("Stamp").
//
// The two tables hold each part's latest colour and sorting order (keyed by the part's name) and
// are read when a part first starts. Sorting orders stack every action above the earlier ones:
// a stroke or stamp takes currentSortingOrder + 1 (at least lastPartSortingOrder + 1), a fill lifts
// its part to currentSortingOrder + 1 and records that in lastPartSortingOrder.
//
// AreaScript::shapesDrawingContents holds one state per catalogue entry, element i for entry i.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class History;

class DrawingContents final : public Engine::Behaviour {
    KORVANE_COMPONENT(DrawingContents)
public:
    std::unordered_map<std::string, Engine::Color> shapePartsColors;
    std::unordered_map<std::string, int> shapePartsSortingOrder;
    // The order most recently handed out to a stroke or stamp of this picture.
    int currentSortingOrder = 0;
    // The order of the part filled last.
    int lastPartSortingOrder = 0;

    void Awake() override;

    // The History on the same object, or null.
    History* GetHistory() const;
};

class AreaScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(AreaScript)
public:
    // The drawing state of every catalogue entry, in catalogue order; built once per process.
    static inline std::vector<Engine::Ref<DrawingContents>> shapesDrawingContents;

    // The state of entry `index`, or null when there is none (index outside the list, or its
    // object is gone).
    static DrawingContents* At(int index);
    // The state of the picture shown: entry ShapesManager::instance->lastSelectedShape.
    static DrawingContents* Current();
};

} // namespace Korvane::Crellune::Logic
