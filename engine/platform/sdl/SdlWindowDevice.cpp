/*
 * Opens the app's window and shows composed frames in it, through SDL's accelerated renderer or by
 * copying into the window surface. Create settles on one of the two paths, and Present sends
 * frames down it, passing on just the changed rectangles unless a full repaint is pending. That
 * flag starts out set, is raised again by HandleEvent on resize, expose and restore, and is
 * cleared by Present. UpdateSize runs at creation and on size changes, and keeps Screen in step
 * with the drawable size.
 */
#include "engine/platform/sdl/SdlWindowDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Rasterizer.h"

namespace Korvane::Engine {

namespace {
// How to get a display, said with every "no display" line.
constexpr const char* kHowToGetADisplay =
    "start it from a desktop session, or in a virtual display: xvfb-run -s '-screen 0 1280x800x24' crellune";

void NoDisplay(const std::string& why) {
    Debug::LogError("No display available (" + why + "); " + kHowToGetADisplay);
}

// The GL_RENDERER string of the renderer's context, empty when it is not GL.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // Comparing six characters accepts the opengl, opengles and opengles2 renderers alike. Other
    // backends yield an empty name, which IsSoftwareGl does not count as software.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up through SDL, so the engine need not link against GL itself. The call needs a
    // current GL context, which is why the name is asked for right after the renderer is created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* name = getString(0x1F01); // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftwareGl(const std::string& name) {
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(s) != std::string::npos) return true;
    return false;
}

// Whether a GPU may be there to draw with. On Linux, GL without a device under /dev/dri is a
// software rasteriser: asking it its name would load the whole driver (about 60 MiB, resident
// for good) only to learn that.
bool MayHaveGpu() {
#if defined(__linux__)
    std::error_code error;
    // With an error code the iterator does not throw: a missing or unreadable directory compares
    // equal to the end iterator, just like an empty one, and all of these count as no GPU.
    return std::filesystem::directory_iterator("/dev/dri", error) != std::filesystem::directory_iterator();
#else
    return true;
#endif
}

} // namespace

// Works in a fixed order: video subsystem, driver check, window, then renderer or surface. Until
// the device object exists, each failure has to undo the earlier steps by hand.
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
    SDL_Window* win = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) {
        NoDisplay(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Unset or any other value leaves the choice automatic. "gpu" skips both the device check and
    // the software GL check, yet still ends on the surface path if SDL cannot create a renderer.
    const char* forced = std::getenv("CRELLUNE_PRESENT");
    std::string force = forced ? forced : "";
    SDL_Renderer* renderer = nullptr;
    if (force != "surface" && force != "gpu" && !MayHaveGpu()) {
        Debug::Log("No GPU device: presenting through the window surface");
    } else if (force != "surface") {
        renderer = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
        if (renderer && force != "gpu") {
            std::string gl = GlRendererName(renderer);
            if (IsSoftwareGl(gl)) {
                Debug::Log("GL draws in software (" + gl + "): presenting through the window surface");
                // SDL does not allow a window surface and a renderer on the same window, so the
                // renderer must go before the surface is requested.
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
            }
        }
    }
    // From here on the device owns the window and renderer, and its destructor releases them along
    // with the video subsystem.
    std::unique_ptr<SdlWindowDevice> device(new SdlWindowDevice());
    device->win = win;
    device->renderer = renderer;
    device->path = renderer ? Path::Gpu : Path::Surface;
    // The window's own framebuffer (shared memory on X11): SDL would otherwise back the surface
    // with a GL renderer of its own, in software here, driver and all.
    if (!renderer && !SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // This is the first request for the surface, so the hint has to be set by now to have an
    // effect. A hint that already has a value is left as it is.
    if (!renderer && !SDL_GetWindowSurface(win)) {
        Debug::LogError(std::string("Cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        // The destructor still runs on this return; clearing the pointer keeps it from destroying
        // the window twice and leaves it to quit the video subsystem.
        device->win = nullptr;
        return nullptr;
    }
    device->UpdateSize();
    return device;
}

// The order matters: destroying a renderer also frees its textures, so the texture goes first, and
// the window outlives the renderer that draws to it.
SdlWindowDevice::~SdlWindowDevice() {
    if (streaming) SDL_DestroyTexture(streaming);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Prefers the size in pixels, which on a high-DPI display can exceed the window size. If that is
// not available the window size stands in, and the result is at least 1 by 1.
void SdlWindowDevice::UpdateSize() {
    int ow = 0, oh = 0;
    if (renderer) {
        if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) ow = oh = 0;
    } else if (SDL_Surface* s = SDL_GetWindowSurface(win)) {
        ow = s->w;
        oh = s->h;
    }
    if (ow < 1 || oh < 1) SDL_GetWindowSize(win, &ow, &oh);
    w = std::max(1, ow);
    h = std::max(1, oh);
    Screen::SetSize(w, h);
}

void SdlWindowDevice::Present(const Bitmap& frame, std::span<const RectInt> changed) {
    if (changed.empty() && !needsRepaint) return;
    // Leaves before needsRepaint is cleared, so a pending repaint waits for the first frame that
    // has pixels.
    if (frame.Empty()) return;
    bool all = needsRepaint;
    needsRepaint = false;
    if (path == Path::Gpu)
        PresentGpu(frame, changed, all);
    else
        PresentSurface(frame, changed, all);
}

void SdlWindowDevice::PresentGpu(const Bitmap& frame, std::span<const RectInt> changed, bool all) {
    if (!streaming || streamingW != frame.width || streamingH != frame.height) {
        if (streaming) SDL_DestroyTexture(streaming);
        streaming = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      frame.width, frame.height);
        if (!streaming) {
            Debug::LogError(std::string("Cannot create the frame texture: ") + SDL_GetError());
            return;
        }
        streamingW = frame.width;
        streamingH = frame.height;
        // A new texture has no defined contents, so changed rectangles alone would leave the rest
        // of it unset.
        all = true;
    }
    RectInt whole{0, 0, frame.width, frame.height};
    auto upload = [&](const RectInt& r) {
        SDL_Rect sr{r.x, r.y, r.width, r.height};
        // The pitch is that of a whole frame row, four bytes per pixel, even when the rectangle is
        // narrower.
        SDL_UpdateTexture(streaming, &sr, frame.Row(r.y) + r.x, frame.width * 4);
    };
    if (all)
        upload(whole);
    else
        for (const RectInt& r : changed)
            if (!r.Empty()) upload(r);
    // The texture keeps the unchanged pixels from earlier frames. It is drawn in full each time
    // because the back buffer's contents cannot be relied on after a present.
    SDL_RenderCopy(renderer, streaming, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

void SdlWindowDevice::PresentSurface(const Bitmap& frame, std::span<const RectInt> changed, bool all) {
    // Fetched for each frame, since a resize makes SDL replace the surface and an old pointer
    // would dangle.
    SDL_Surface* surface = SDL_GetWindowSurface(win);
    if (!surface) return;
    // Frame and surface can differ in size around a resize; copying stays within the part they
    // share.
    RectInt bounds{0, 0, std::min(frame.width, surface->w), std::min(frame.height, surface->h)};
    std::vector<SDL_Rect> rects;
    auto copy = [&](RectInt r) {
        // Clips to the shared area: x = -5 with width 20 becomes 0 to 15. A rectangle wholly
        // outside is dropped.
        int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        int x1 = std::min(r.x + r.width, bounds.width), y1 = std::min(r.y + r.height, bounds.height);
        if (x0 >= x1 || y0 >= y1) return;
        SDL_Rect sr{x0, y0, x1 - x0, y1 - y0};
        auto* dst =
            static_cast<uint8_t*>(surface->pixels) + size_t(y0) * size_t(surface->pitch) + size_t(x0) * 4;
        const uint32_t* src = frame.Row(y0) + x0;
        Uint32 format = surface->format->format;
        // RGB888 also takes 32 bits per pixel, with the top byte unused, so rows can be copied as
        // they are. Other formats are converted, with the target offset worked out from their own
        // pixel size.
        if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
            // dst is a byte pointer and advances by the pitch; src points to 32-bit pixels and
            // advances by the frame width.
            for (int y = y0; y < y1; ++y, dst += surface->pitch, src += frame.width)
                std::memcpy(dst, src, size_t(x1 - x0) * 4);
        } else {
            SDL_ConvertPixels(sr.w, sr.h, SDL_PIXELFORMAT_ARGB8888, src, frame.width * 4, format,
                              static_cast<uint8_t*>(surface->pixels) + size_t(y0) * size_t(surface->pitch) +
                                  size_t(x0) * surface->format->BytesPerPixel,
                              surface->pitch);
        }
        rects.push_back(sr);
    };
    bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (all)
        copy(bounds);
    else
        for (const RectInt& r : changed)
            copy(r);
    if (locked) SDL_UnlockSurface(surface);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(win, rects.data(), int(rects.size()));
}

bool SdlWindowDevice::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT) return false;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        UpdateSize();
        needsRepaint = true;
        return true;
    // The size is unchanged here, so the frame in memory still fits: it is shown again in full,
    // and false tells the caller not to redraw it.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
        needsRepaint = true;
        return false;
    default:
        return false;
    }
}

} // namespace Korvane::Engine
