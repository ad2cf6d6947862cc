/*
 * Creates the headless device, checking the size before anything is allocated, so a refused size
 * leaves Screen as it was.
 */
#include "engine/platform/null/OffscreenDevice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace Korvane::Engine {

std::unique_ptr<OffscreenDevice> OffscreenDevice::Create(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("OffscreenDevice: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OffscreenDevice> device(new OffscreenDevice());
    device->w = width;
    device->h = height;
    Screen::SetSize(width, height);
    return device;
}

} // namespace Korvane::Engine
