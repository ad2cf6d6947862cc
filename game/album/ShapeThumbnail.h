// ShapeThumbnail: makes a picture copy drawn by sprites behave like a UI image that fills its
// rectangle. A picture is authored at `naturalSize` (its rectangle's size when copied); the
// thumbnail scales its children so the picture fits its current rectangle with the aspect kept,
// centred on the pivot, and does it again whenever the rectangle changes size (the album grid
// is re-sized when the screen's aspect changes). The copy's own scale comes on top.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class ShapeThumbnail final : public Engine::Behaviour {
    KORVANE_COMPONENT(ShapeThumbnail)
public:
    Engine::Vector2 naturalSize{1, 1};

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
    // Scales the children for the current rectangle; nothing when its size is unchanged.
    void Fit();
    // The scale the children have now.
    float ChildScale() const { return childScale; }

private:
    Engine::Vector2 fittedFor{-1, -1};
    float childScale = 1;
    // The children's authored positions, taken at the first fit.
    std::vector<Engine::Vector3> authored;
};

} // namespace Korvane::Crellune::Logic
