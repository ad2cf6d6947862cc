// SdlWindowDevice: the app's window. The render system composes every frame in memory; the
// device shows it by whichever path is fast here:
//   - Gpu: SDL's accelerated renderer, the changed rectangles uploaded into one streaming
//     texture that is drawn to the window;
//   - Surface: the window's own framebuffer (SDL_GetWindowSurface), the changed rectangles
//     copied in and updated. Chosen when there is no accelerated renderer, or when GL is itself
//     a software rasteriser (llvmpipe, softpipe, swrast), where a texture upload plus a GL draw
//     only costs more than the copy.
// CRELLUNE_PRESENT=gpu or surface forces a path (tests, comparisons).
#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsDevice.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace Korvane::Engine {

class SdlWindowDevice final : public GraphicsDevice {
  public:
    enum class Path { Gpu, Surface };

    // Null, with one log line saying why, when there is no display (or SDL fails). SDL's
    // offscreen and dummy video drivers count as no display: nothing would ever show. Sets
    // Screen's size to the drawable size in pixels.
    static std::unique_ptr<SdlWindowDevice> Create(const std::string& title, int width, int height);
    ~SdlWindowDevice() override;

    int width() const override { return w; }
    int height() const override { return h; }
    void Present(const Bitmap& frame, std::span<const RectInt> changed) override;
    bool IsSoftware() const override { return path == Path::Surface; }
    const char* Name() const override { return path == Path::Gpu ? "window (gpu)" : "window (surface)"; }
    Path PresentPath() const { return path; }

    // Window events (resize, expose): keeps the size and Screen up to date. Returns true when
    // the whole frame must be redrawn.
    bool HandleEvent(const SDL_Event& event);
    SDL_Window* window() const { return win; }

  private:
    SdlWindowDevice() = default;
    void UpdateSize();
    void PresentGpu(const Bitmap& frame, std::span<const RectInt> changed, bool all);
    void PresentSurface(const Bitmap& frame, std::span<const RectInt> changed, bool all);
    SDL_Window* win = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* streaming = nullptr;
    int streamingW = 0, streamingH = 0;
    Path path = Path::Surface;
    int w = 0, h = 0;
    bool needsRepaint = true;
};

} // namespace Korvane::Engine
