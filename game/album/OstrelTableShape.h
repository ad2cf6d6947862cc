// OstrelTableShape: the album item that stands for one picture of the catalogue. Items made by the
// album builder come with their `ID`; an item placed by hand (ID -1) reads it from its own name,
// "Shape-12" standing for picture 12. The item tapped last is kept class-wide in `selectedShape`.
//
// `StarsNumber` is the item's star rating; CommonScript holds its only conversions.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class OstrelTableShape final : public Engine::Behaviour {
    KORVANE_COMPONENT(OstrelTableShape)
public:
    enum class StarsNumber : int { ZERO = 0, ONE = 1, TWO = 2, THREE = 3 };

    // 1-based catalogue position of the picture; -1 until set.
    int ID = -1;

    // The album item tapped last; nobody reads it after the scene change.
    static inline Engine::Ref<OstrelTableShape> selectedShape;

    // Reads `ID` from the object's name ("<anything>-<number>") when it is still -1. A name
    // without a number there is an authoring error: one log line, `ID` stays -1.
    void Start() override;
};

} // namespace Korvane::Crellune::Logic
