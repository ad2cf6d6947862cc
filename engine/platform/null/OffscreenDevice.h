// OffscreenDevice: a device that shows nothing, for headless runs and tests. The render system
// keeps the composed frame (RenderSystem::CaptureScreen reads it); the device counts the frames
// that changed and the pixels of the last one that did.
#pragma once

#include <cstdint>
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
        if (changed.empty()) return;
        ++presentCount;
        lastPresentedPixels = 0;
        for (const RectInt& r : changed)
            lastPresentedPixels += int64_t(r.width) * r.height;
    }
    bool IsSoftware() const override { return true; }
    const char* Name() const override { return "offscreen"; }

    int PresentCount() const { return presentCount; }
    // Pixels of the changed boxes of the last frame that changed anything.
    int64_t LastPresentedPixels() const { return lastPresentedPixels; }

  private:
    OffscreenDevice() = default;
    int w = 0, h = 0;
    int presentCount = 0;
    int64_t lastPresentedPixels = 0;
};

} // namespace Korvane::Engine
