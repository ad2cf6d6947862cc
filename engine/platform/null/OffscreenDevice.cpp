#include "engine/platform/null/OffscreenDevice.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace Korvane::Engine {

std::unique_ptr<OffscreenDevice> OffscreenDevice::Create(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("OffscreenDevice: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Debug::LogError(std::string("OffscreenDevice: cannot create the surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Debug::LogError(std::string("OffscreenDevice: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<OffscreenDevice> device(new OffscreenDevice());
    device->target = surface;
    device->renderer = renderer;
    device->w = width;
    device->h = height;
    Screen::SetSize(width, height);
    return device;
}

OffscreenDevice::~OffscreenDevice() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
}

} // namespace Korvane::Engine
