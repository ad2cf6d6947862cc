// Image (UI): shows a sprite in its RectTransform, multiplied by its colour (a plain colour
// rectangle without a sprite).
//   Simple  the sprite stretched over the rectangle, or with preserveAspect the largest box of
//           the sprite's shape inside it, placed by the pivot;
//   Sliced  corners kept at their size, edges and centre stretched (border in sprite pixels; one
//           sprite pixel is 100 / pixelsPerUnit canvas units, divided by pixelsPerUnitMultiplier).
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine::UI {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Image final : public Graphic {
    KORVANE_COMPONENT(Image)
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    SpriteBorder border;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;

    // The rectangle the sprite covers in Simple mode (local space).
    Rect DrawnRect() const;
    void Draw(GraphicDraw& draw) override;
};

} // namespace Korvane::Engine::UI
