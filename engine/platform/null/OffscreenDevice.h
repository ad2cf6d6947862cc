// OffscreenDevice: a software SDL renderer drawing into an ARGB8888 surface in memory. Headless
// runs and tests use it (set SDL_VIDEODRIVER=dummy; no window is opened). The surface keeps its
// pixels between frames, so the render system draws straight into it.
#pragma once

#include <memory>

#include "engine/render/GraphicsDevice.h"

struct SDL_Surface;

namespace Korvane::Engine {

class OffscreenDevice final : public GraphicsDevice {
public:
    // Null (logged) if SDL cannot make the surface or renderer. Sets Screen's size.
    static std::unique_ptr<OffscreenDevice> Create(int width, int height);
    ~OffscreenDevice() override;

    SDL_Renderer* sdlRenderer() const override { return renderer; }
    int width() const override { return w; }
    int height() const override { return h; }
    bool RetainsFrame() const override { return true; }
    void Present(SDL_Texture*, bool changed) override { presentCount += changed ? 1 : 0; }
    bool IsSoftware() const override { return true; }
    const char* Name() const override { return "offscreen"; }

    SDL_Surface* surface() const { return target; }
    int PresentCount() const { return presentCount; }

private:
    OffscreenDevice() = default;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    int w = 0, h = 0;
    int presentCount = 0;
};

} // namespace Korvane::Engine
