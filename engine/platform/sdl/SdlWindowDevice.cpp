#include "engine/platform/sdl/SdlWindowDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace Korvane::Engine {

namespace {
// How to get a display, said with every "no display" line.
constexpr const char* kHowToGetADisplay =
    "start it from a desktop session, or in a virtual display: xvfb-run -s '-screen 0 1280x800x24' crellune";

void NoDisplay(const std::string& why) {
    Debug::LogError("No display available (" + why + "); " + kHowToGetADisplay);
}
} // namespace

std::unique_ptr<SdlWindowDevice> SdlWindowDevice::Create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        NoDisplay(SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere: the window would never show.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        NoDisplay(std::string("only SDL's ") + driver + " video driver could start");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        NoDisplay(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    bool software = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        Debug::LogWarning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
        renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        software = true;
    }
    if (!renderer) {
        Debug::LogError(std::string("Cannot create a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) software = true;
    std::unique_ptr<SdlWindowDevice> device(new SdlWindowDevice());
    device->win = win;
    device->renderer = renderer;
    device->software = software;
    device->UpdateSize();
    return device;
}

SdlWindowDevice::~SdlWindowDevice() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindowDevice::UpdateSize() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow < 1 || oh < 1) SDL_GetWindowSize(win, &ow, &oh);
    w = std::max(1, ow);
    h = std::max(1, oh);
    Screen::SetSize(w, h);
}

void SdlWindowDevice::Present(SDL_Texture* frame, bool changed) {
    if (!changed && !needsRepaint) return;
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (frame) SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    needsRepaint = false;
}

bool SdlWindowDevice::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        UpdateSize();
        needsRepaint = true;
        return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
        needsRepaint = true;
        return false;
    default: return false;
    }
}

} // namespace Korvane::Engine
