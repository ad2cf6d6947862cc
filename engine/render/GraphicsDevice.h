// GraphicsDevice: where frames go. Both backends are SDL renderers; the render system draws
// through sdlRenderer() and keeps every texture and target in ARGB8888 (the software renderer
// converts any other format on every draw).
//   - SdlWindowDevice (engine/platform/sdl): a window, GPU-accelerated where possible.
//   - OffscreenDevice (engine/platform/null): a software renderer on an ARGB8888 surface, for
//     headless runs and tests (SDL_VIDEODRIVER=dummy).
#pragma once

struct SDL_Renderer;
struct SDL_Texture;

namespace Korvane::Engine {

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    virtual SDL_Renderer* sdlRenderer() const = 0;
    // Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // True when the default render target keeps its pixels from frame to frame (the offscreen
    // surface): the render system then draws straight into it instead of a frame texture.
    virtual bool RetainsFrame() const = 0;
    // Shows the frame. `frame` is the composed frame texture (null when RetainsFrame()); `changed`
    // is false when nothing was redrawn since the last call.
    virtual void Present(SDL_Texture* frame, bool changed) = 0;
    virtual bool IsSoftware() const = 0;
    virtual const char* Name() const = 0;
};

} // namespace Korvane::Engine
