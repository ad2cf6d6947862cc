/*
 * Renders a whole text block once into a texture and draws it as a single tinted quad inside the
 * element's rectangle. Both measuring and drawing go through Ensure(), which splits, wraps and
 * renders again only when a value that shapes the pixels has changed. The texture is white with
 * the glyphs in its alpha, so a new colour needs no new render.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/GraphicDraw.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine::UI {

namespace {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (char ch : text) {
        // Text that is empty or ends in a newline still yields a last empty line, which takes up
        // height.
        if (ch == '\n') {
            lines.push_back(current);
            current.clear();
        } else if (ch != '\r') {
            current += ch;
        }
    }
    lines.push_back(current);
    return lines;
}

// Greedy word wrap at spaces; a single word wider than the width keeps its own line.
std::vector<std::string> Wrap(Font& font, const std::string& line, int width, int size, FontStyle style) {
    // Width is in pixels, and zero turns wrapping off.
    if (width <= 0 || font.MeasureWidth(line, size, style) <= width) return {line};
    std::vector<std::string> out;
    std::string current;
    size_t pos = 0;
    // The end position is allowed so that a trailing space yields one last empty word; substr()
    // accepts it.
    while (pos <= line.size()) {
        size_t space = line.find(' ', pos);
        std::string word = line.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        std::string candidate = current.empty() ? word : current + " " + word;
        // If "aa bb" fits but "aa bb cc" does not, "aa bb" is stored and "cc" starts the next
        // line. The empty test lets an overlong word through instead of storing an empty line
        // before it.
        if (!current.empty() && font.MeasureWidth(candidate, size, style) > width) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        if (space == std::string::npos) break;
        pos = space + 1;
    }
    out.push_back(current);
    return out;
}

} // namespace

const Text::Rendered* Text::Ensure(float pixelsPerUnit) {
    Font* f = font ? font.get() : Font::Default().get();
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    // Zero means no wrapping to Wrap(), so a real width is held to at least 1.
    int wrapWidth = 0;
    if (wrap)
        if (RectTransform* rt = rectTransform()) wrapWidth = std::max(1, static_cast<int>(std::floor(rt->rect().width * pixelsPerUnit + 0.5f)));
    // Each setting that affects the pixels must be compared here and stored below, or a change to
    // it would keep showing the old texture.
    if (cache && cache->text == text && cache->fontPath == f->path() && cache->pixelSize == pixelSize &&
        cache->style == fontStyle && cache->lineSpacing == lineSpacing && cache->wrapWidth == wrapWidth &&
        cache->alignment == alignment)
        return cache.get();

    auto r = std::make_shared<Rendered>();
    r->text = text;
    r->fontPath = f->path();
    r->pixelSize = pixelSize;
    r->style = fontStyle;
    r->lineSpacing = lineSpacing;
    r->wrapWidth = wrapWidth;
    r->alignment = alignment;
    ++renders;

    std::vector<Engine::Image> lines;
    for (const std::string& paragraph : SplitLines(text))
        for (const std::string& line : Wrap(*f, paragraph, wrapWidth, pixelSize, fontStyle))
            lines.push_back(f->RenderLine(line, pixelSize, fontStyle));
    int lineHeight = f->Height(pixelSize, fontStyle);
    int step = static_cast<int>(std::lround(f->LineSkip(pixelSize, fontStyle) * lineSpacing));
    int width = 0;
    for (auto& l : lines) width = std::max(width, l.Width());
    // Lines advance by step, but the last needs its full height: three lines at step 20 and height
    // 18 take 58.
    int height = lines.empty() || lineHeight <= 0 ? 0 : step * int(lines.size() - 1) + lineHeight;
    // A block without width or height gets no texture, but the result is cached all the same;
    // Draw() checks for the null.
    if (width > 0 && height > 0) {
        Engine::Image block(width, height, Color32{255, 255, 255, 0});
        float frac = HorizontalFraction(alignment);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Engine::Image& l = lines[i];
            // A 60 pixel line in a 100 pixel block starts at 20 when centred.
            int x0 = static_cast<int>(std::lround((width - l.Width()) * frac));
            int y0 = int(i) * step;
            for (int y = 0; y < l.Height(); ++y)
                for (int x = 0; x < l.Width(); ++x) {
                    Color32 c = l.GetPixel(x, y);
                    if (c.a == 0) continue;
                    Color32 d = block.GetPixel(x0 + x, y0 + y);
                    // With tight line spacing neighbouring lines overlap; keeping the larger alpha
                    // stops the later line from cutting into the earlier one.
                    d.a = std::max(d.a, c.a);
                    block.SetPixel(x0 + x, y0 + y, d);
                }
        }
        r->texture = Texture2D::FromImage(std::move(block));
        r->width = width;
        r->height = height;
    }
    // Replaces the previous result, so a pointer from an earlier call should not be kept.
    cache = r;
    return cache.get();
}

Vector2 Text::RenderedPixelSize(float pixelsPerUnit) {
    const Rendered* r = Ensure(pixelsPerUnit);
    return {float(r->width), float(r->height)};
}

void Text::Draw(GraphicDraw& draw) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty() || !draw.Visible(color) || draw.pixelsPerUnit() <= 0) return;
    const Rendered* r = Ensure(draw.pixelsPerUnit());
    if (!r->texture) return;
    Rect area = rt->rect();
    float ppu = draw.pixelsPerUnit();
    // Back from pixels to canvas units; the check above guarantees a divisor over zero.
    float w = r->width / ppu, h = r->height / ppu;
    // A block larger than the area makes the difference negative, so the overflow is shared out by
    // the alignment too.
    float x = area.xMin() + (area.width - w) * HorizontalFraction(alignment);
    float top = area.yMax() - (area.height - h) * VerticalFractionFromTop(alignment);
    // Whole target pixels keep the glyphs as sharp as they were rendered.
    Vector2 corner = draw.SnapLocal({x, top});
    // The quad starts at its lower edge while the snapped corner is the top one, hence the minus
    // h.
    draw.Quad({corner.x, corner.y - h, w, h}, {0, 0, 1, 1}, color, r->texture.get());
}

} // namespace Korvane::Engine::UI
