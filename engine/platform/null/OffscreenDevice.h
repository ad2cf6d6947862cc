// OffscreenDevice: a device that shows nothing, for headless runs and tests. The render system
// keeps the composed frame (RenderSystem::CaptureScreen reads it); the device counts the frames
// that changed.
#pragma once

#include <memory>

#include "engine/render/GraphicsDevice.h"

namespace Korvane::Engine {

class OffscreenDevice final : public GraphicsDevice {
  public:
    // Null (logged) for a size below 1x1. Sets Screen's size.
    static std::unique_ptr<OffscreenDevice> Create(int width, int height);

    int width() const override { return w; }
    int height() const override { return h; }
    void Present(const Bitmap&, std::span<const RectInt> changed) override {
        presentCount += changed.empty() ? 0 : 1;
    }
    bool IsSoftware() const override { return true; }
    const char* Name() const override { return "offscreen"; }

    int PresentCount() const { return presentCount; }

  private:
    OffscreenDevice() = default;
    int w = 0, h = 0;
    int presentCount = 0;
};

} // namespace Korvane::Engine
