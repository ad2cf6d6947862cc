// RawImage: shows a whole texture (or the uvRect part of it) stretched over its RectTransform,
// multiplied by its colour; the way a camera's RenderTexture reaches the screen (the cursor
// magnifier). uvRect is normalised with a bottom-left origin; (0, 0, 1, 1) is the whole texture.
// With ellipseSegments the picture is cut to the rectangle's inscribed ellipse.
// A RenderTexture's picture changes whenever its camera redraws, and the image is redrawn with it.
#pragma once

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace Korvane::Engine::UI {

class RawImage final : public Graphic {
    KORVANE_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
    // Shows only the ellipse inscribed in the rectangle (a round lens), its outline made of this
    // many segments; 0 draws the whole rectangle.
    int ellipseSegments = 0;

    void Draw(GraphicDraw& draw) override;
};

} // namespace Korvane::Engine::UI
