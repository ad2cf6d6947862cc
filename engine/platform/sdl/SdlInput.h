// SdlInput: the input backend of the real app. Turns SDL events into InputEvent values in screen
// pixels with a bottom-left origin. Mouse events that SDL synthesises from touches, and touch
// events it synthesises from the mouse, are dropped so nothing is counted twice.
#pragma once

#include <functional>

#include <SDL.h>

#include "engine/input/Input.h"

namespace Korvane::Engine {

class SdlInput final : public InputBackend {
  public:
    void Poll(std::vector<InputEvent>& out) override;
    // Turns one SDL event into zero or one InputEvent; public so it can be tested without a window.
    // windowWidth/Height are the window's size in SDL's mouse coordinates, outputWidth/Height the
    // drawable size in pixels.
    static bool Translate(const SDL_Event& event, int windowWidth, int windowHeight, int outputWidth,
                          int outputHeight, InputEvent& out);
    // Other SDL events (window resize, ...) go here.
    std::function<void(const SDL_Event&)> onOtherEvent;
    // SDL events the last Poll took from the queue (the app loop sleeps only when none came).
    int LastPollEventCount() const { return lastPollEvents; }

  private:
    int lastPollEvents = 0;
};

} // namespace Korvane::Engine
