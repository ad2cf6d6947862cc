/*
 * Opens font faces on demand and uses them to measure text and to render lines into images. The
 * metric and render calls all go through Face, which starts SDL_ttf, picks the normal or bold
 * table and opens a size once. A null from Face turns into 0 or an empty image, so callers need no
 * error path.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"

namespace Korvane::Engine::UI {

namespace {
constexpr const char* DefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The static runs its initialiser once, so a failed start is logged once and not tried again.
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log(LogLevel::Error, std::string("Font: SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

// Weak pointers let a font close when its last user lets go; Load then replaces the expired entry.
std::map<std::string, std::weak_ptr<Font>>& Loaded() {
    static std::map<std::string, std::weak_ptr<Font>> fonts;
    return fonts;
}
} // namespace

Font::Font(std::string path, std::shared_ptr<Font> boldFace) : file(std::move(path)), bold(std::move(boldFace)) {}

Font::~Font() {
    // Faces stay open until the process ends if SDL_ttf is gone already.
    if (!TTF_WasInit()) return;
    for (auto& [size, f] : faces) TTF_CloseFont(f);
    for (auto& [size, f] : syntheticBoldFaces) TTF_CloseFont(f);
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    auto& loaded = Loaded();
    if (auto existing = loaded[path].lock()) return existing;
    auto font = std::make_shared<Font>(path);
    loaded[path] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Not entered in the Loaded table, so Load with the same path makes a separate Font.
    static std::shared_ptr<Font> font = std::make_shared<Font>(DefaultPath, std::make_shared<Font>(DefaultBoldPath));
    return font;
}

_TTF_Font* Font::Face(int pixelSize, FontStyle style) {
    // A real bold file is asked for its Normal style, or SDL_ttf would embolden it a second time.
    if (style == FontStyle::Bold && bold) return bold->Face(pixelSize, FontStyle::Normal);
    // One failed open sets the flag for the whole font: no other size is tried, and sizes already
    // open are no longer returned.
    if (failed || pixelSize <= 0 || !EnsureTtf()) return nullptr;
    auto& table = style == FontStyle::Bold ? syntheticBoldFaces : faces;
    if (auto it = table.find(pixelSize); it != table.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        failed = true;
        Log(LogLevel::Error, "Font: cannot open \"" + file + "\": " + TTF_GetError());
        return nullptr;
    }
    // The style is state on the face itself, which is why emboldened faces have their own table
    // and leave the normal ones unchanged.
    if (style == FontStyle::Bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    table[pixelSize] = f;
    return f;
}

int Font::LineSkip(int pixelSize, FontStyle style) {
    TTF_Font* f = Face(pixelSize, style);
    return f ? TTF_FontLineSkip(f) : 0;
}

int Font::Height(int pixelSize, FontStyle style) {
    TTF_Font* f = Face(pixelSize, style);
    return f ? TTF_FontHeight(f) : 0;
}

int Font::MeasureWidth(const std::string& utf8, int pixelSize, FontStyle style) {
    TTF_Font* f = Face(pixelSize, style);
    int w = 0, h = 0;
    if (!f || utf8.empty() || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

Image Font::RenderLine(const std::string& utf8, int pixelSize, FontStyle style) {
    TTF_Font* f = Face(pixelSize, style);
    if (!f || utf8.empty()) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return {};
    // Fixes the pixel layout so that alpha is the top byte: 0x80FFFFFF shifted right by 24 gives
    // 128.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!argb) return {};
    Image out(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its
        // width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        Color32* dst = out.Row(y);
        for (int x = 0; x < argb->w; ++x) {
            uint32_t p = row[x];
            // Glyphs are white; only the coverage matters, and invisible pixels stay white too.
            dst[x] = {255, 255, 255, uint8_t(p >> 24)};
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return out;
}

} // namespace Korvane::Engine::UI
