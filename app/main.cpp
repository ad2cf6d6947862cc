// Crellune's composition root: a window with its renderer, sound, SDL input, the UI event system,
// the host that keeps snapshots, and the frame loop, then the first scene.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/IdlePacer.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindowDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/snapshot/DesktopPrintImageHost.h"

using namespace Korvane;

namespace {

// Window size: CRELLUNE_WINDOW_SIZE=WIDTHxHEIGHT (the X11 test pins it), else 1280x800.
void WindowSize(int& width, int& height) {
    width = 1280;
    height = 800;
    if (const char* v = std::getenv("CRELLUNE_WINDOW_SIZE")) {
        int w = 0, h = 0;
        if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 240 && w <= 8192 && h <= 8192) {
            width = w;
            height = h;
        } else {
            Engine::Log(Engine::LogLevel::Warning,
                        std::string("CRELLUNE_WINDOW_SIZE '") + v + "' is not WIDTHxHEIGHT; using 1280x800");
        }
    }
}

} // namespace

int main(int, char**) {
    // Large blocks (picture rasters, picture-cache tiles, frames) go back to the system when
    // freed, so memory falls again when a picture is hidden; glibc would otherwise raise this
    // threshold by itself and keep them in its heap, holed.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    // Touches and mouse each arrive once; the input backend drops SDL's synthesised copies.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Phones and tablets take the touch paths; a desktop's touch screen drives the mouse with its
    // first finger and pinches all the same.
    const std::string platform = SDL_GetPlatform();
    Engine::Input::SetMobilePlatform(platform == "Android" || platform == "iOS");

    int width, height;
    WindowSize(width, height);
    auto device = Engine::SdlWindowDevice::Create("Crellune", width, height);
    if (!device) return 1;       // the device has said why, and how to get a display
    SDL_ShowCursor(SDL_DISABLE); // the scene draws its own cursor for the current tool

    // Snapshots are saved as PNG files in the user's pictures folder. Made before the engine, so
    // a capture cut short by quitting can still hand its picture over while the scene closes.
    Crellune::Utility::DesktopPrintImageHost printHost;
    Crellune::Utility::PrintImageHost::Install(&printHost);

    Engine::SdlInput input;
    Engine::Runtime runtime(&input);
    Engine::UI::EventSystem events;
    Engine::RenderSystem render(device.get());
    Engine::AudioSystem audio;
    runtime.AddSystem(&events);
    runtime.AddSystem(&audio);
    runtime.AddSystem(&render);
    input.onOtherEvent = [&](const SDL_Event& e) {
        if (device->HandleEvent(e)) render.InvalidateAll();
    };

    Crellune::Logic::RegisterAllScenes();
    runtime.LoadSceneNow(Crellune::Logic::kFirstSceneName);

    // Real time drives the clock; a long stall (a dragged window) counts as one short frame.
    // Idle costs nothing: once frames have changed nothing on screen for a while and no input
    // came, the loop sleeps until an event arrives or the next timer is due (IdlePacer), and the
    // clock then advances by the time actually slept.
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const double targetFrame = 1.0 / 60.0;
    Engine::IdlePacer pacer;
    double longestStep = 0.1;
    Uint64 last = SDL_GetPerformanceCounter();
    while (!runtime.QuitRequested()) {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(frequency);
        last = now;
        runtime.Step(static_cast<float>(std::min(dt, longestStep)));
        longestStep = 0.1;
        const int sleepMs =
            pacer.AfterFrame(render.LastFrameStats().presented, input.LastPollEventCount() > 0,
                             runtime.SwitchedScene(), runtime.SecondsToNextTimer());
        if (sleepMs > 0) {
            SDL_WaitEventTimeout(nullptr, sleepMs); // leaves the event queued for the next frame
            longestStep = sleepMs / 1000.0 + 0.05;
            continue;
        }
        double spent = double(SDL_GetPerformanceCounter() - now) / double(frequency);
        if (spent < targetFrame) SDL_Delay(static_cast<Uint32>((targetFrame - spent) * 1000.0));
    }
    return 0;
}
