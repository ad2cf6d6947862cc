// Font: a TrueType face file drawn through SDL2_ttf at any pixel size. Fonts are shared
// (std::shared_ptr) so text components stay copyable; faces are opened per pixel size on first use
// and kept. The default is DejaVu Sans (Debian's fonts-dejavu-core), with its bold face for bold
// text. A file that cannot be opened is logged once and draws nothing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Image.h"

struct _TTF_Font;

namespace Korvane::Engine::UI {

enum class FontStyle { Normal, Bold };

class Font {
public:
    explicit Font(std::string path, std::shared_ptr<Font> boldFace = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // One shared font per path.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> Default();

    const std::string& path() const { return file; }

    // Metrics of the face at `pixelSize` (0 when the face cannot be opened).
    int LineSkip(int pixelSize, FontStyle style);
    int Height(int pixelSize, FontStyle style);
    int MeasureWidth(const std::string& utf8, int pixelSize, FontStyle style);
    // One line as white glyphs whose alpha is their coverage; empty for empty text or failure.
    Image RenderLine(const std::string& utf8, int pixelSize, FontStyle style);

private:
    _TTF_Font* Face(int pixelSize, FontStyle style);

    std::string file;
    std::shared_ptr<Font> bold;
    std::map<int, _TTF_Font*> faces;
    std::map<int, _TTF_Font*> syntheticBoldFaces;
    bool failed = false;
};

} // namespace Korvane::Engine::UI
