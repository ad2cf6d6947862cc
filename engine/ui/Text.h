// Text: a label. UTF-8 text in a font (DejaVu Sans unless set), fontSize in canvas units, its
// colour, placed in its RectTransform by `alignment`; lines break at '\n' and, with wrap on, at
// spaces where a line would get wider than the rectangle (text beyond the rectangle still shows).
//
// The lines are rendered once at the canvas's pixel size into a texture of white glyphs; the
// colour multiplies it when drawn, so only a change of text, font, size, style, line spacing,
// wrap width or canvas scale renders again. Copies share the rendered texture until they change.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Korvane::Engine::UI {

class Text final : public Graphic {
    KORVANE_COMPONENT(Text)
public:
    std::string text;
    std::shared_ptr<Font> font; // null: Font::Default()
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;

    void Draw(GraphicDraw& draw) override;

    // The rendered block in target pixels at `pixelsPerUnit` (0 x 0 for empty text); renders if needed.
    Vector2 RenderedPixelSize(float pixelsPerUnit);
    // How many times this component rendered its text (tests check the cache with it).
    int renderCount() const { return renders; }

private:
    struct Rendered {
        std::string text;
        std::string fontPath;
        int pixelSize = 0;
        FontStyle style = FontStyle::Normal;
        float lineSpacing = 1;
        int wrapWidth = 0; // pixels, 0 = no wrapping
        TextAnchor alignment = TextAnchor::UpperLeft;
        std::shared_ptr<Texture2D> texture; // null for empty text
        int width = 0, height = 0;
    };
    const Rendered* Ensure(float pixelsPerUnit);

    std::shared_ptr<const Rendered> cache;
    int renders = 0;
};

} // namespace Korvane::Engine::UI
