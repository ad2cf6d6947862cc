// GraphicsDevice: where finished frames go. The render system composes every frame itself (see
// Rasterizer); a device only shows it.
//   - SdlWindowDevice (engine/platform/sdl): a window. With a GPU, SDL's accelerated renderer
//     shows the frame from one streaming texture; where GL itself draws in software (llvmpipe,
//     softpipe) or there is no GL, the changed rectangles go straight to the window surface.
//   - OffscreenDevice (engine/platform/null): shows nothing, for headless runs and tests.
#pragma once

#include <span>

#include "engine/render/Image.h"

namespace Korvane::Engine {

struct Bitmap;

class GraphicsDevice {
  public:
    virtual ~GraphicsDevice() = default;
    // Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Shows the frame (opaque ARGB8888, row 0 at the top, the device's size). `changed` holds
    // the boxes that differ from the frame passed last time (all of it after a resize); it is
    // empty when nothing changed, which lets a device that lost its pixels repaint them.
    virtual void Present(const Bitmap& frame, std::span<const RectInt> changed) = 0;
    // True when nothing on the way to the screen uses a GPU.
    virtual bool IsSoftware() const = 0;
    virtual const char* Name() const = 0;
};

} // namespace Korvane::Engine
