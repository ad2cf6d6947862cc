// FillablePart: what the history needs of a part of a picture that a fill colours. Undo and redo
// set the colour the part fades to, or put it back to its initial colour and sorting order; the
// part itself (a behaviour of the picture) does the fading.
#pragma once

#include "engine/core/Math.h"

namespace Korvane::Crellune::Logic {

class FillablePart {
  public:
    virtual ~FillablePart() = default;
    // The colour the part fades to from the next frame on.
    virtual void SetColor(const Engine::Color& color) = 0;
    // Opaque white, the colour of a part nobody has filled.
    virtual void ApplyInitialColor() = 0;
    // The renderer's sorting order the part was created with.
    virtual void ApplyInitialSortingOrder() = 0;
};

} // namespace Korvane::Crellune::Logic
