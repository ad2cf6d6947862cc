// SdlWindowDevice: the app's window with an SDL renderer, GPU-accelerated where the platform has
// one, the software renderer otherwise. The render system composes frames into an ARGB8888
// target texture; Present copies it to the window only when something changed (or the window
// needs repainting).
#pragma once

#include <memory>
#include <string>

#include "engine/render/GraphicsDevice.h"

struct SDL_Window;
union SDL_Event;

namespace Korvane::Engine {

class SdlWindowDevice final : public GraphicsDevice {
public:
    // Null, with one log line saying why, when there is no display (or SDL fails). SDL's
    // offscreen and dummy video drivers count as no display: nothing would ever show. Sets
    // Screen's size to the drawable size in pixels.
    static std::unique_ptr<SdlWindowDevice> Create(const std::string& title, int width, int height);
    ~SdlWindowDevice() override;

    SDL_Renderer* sdlRenderer() const override { return renderer; }
    int width() const override { return w; }
    int height() const override { return h; }
    bool RetainsFrame() const override { return false; }
    void Present(SDL_Texture* frame, bool changed) override;
    bool IsSoftware() const override { return software; }
    const char* Name() const override { return software ? "window (software)" : "window"; }

    // Window events (resize, expose): keeps the size and Screen up to date. Returns true when
    // the whole frame must be redrawn.
    bool HandleEvent(const SDL_Event& event);
    SDL_Window* window() const { return win; }

private:
    SdlWindowDevice() = default;
    void UpdateSize();
    SDL_Window* win = nullptr;
    SDL_Renderer* renderer = nullptr;
    int w = 0, h = 0;
    bool software = false;
    bool needsRepaint = true;
};

} // namespace Korvane::Engine
