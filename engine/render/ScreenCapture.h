// ScreenCapture: the rendered screen as a texture. Call it after the frame has been drawn (for
// example after `co_await WaitForEndOfFrame()`): it reads the last composed frame.
// The texture is Screen::width() x Screen::height() RGBA, row 0 at the TOP (Image order), so
// EncodePng(texture->image()) gives an upright PNG.
#pragma once

#include <memory>

#include "engine/render/Texture2D.h"

namespace Korvane::Engine {

class ScreenCapture {
public:
    // Null (with an error logged) when nothing renders: no RenderSystem or no frame yet.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
};

} // namespace Korvane::Engine
