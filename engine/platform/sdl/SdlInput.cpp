/*
 * Drains SDL's event queue and turns mouse, wheel, key and touch events into InputEvent values.
 * Poll takes each event, finds the sizes needed to scale its coordinates, and hands both to
 * Translate, which either fills one InputEvent or refuses the event. Refused events go on to
 * onOtherEvent when a handler is set. Translate keeps no state, so it depends on its arguments
 * alone.
 */
#include "engine/platform/sdl/SdlInput.h"

#include "engine/core/Screen.h"

namespace Korvane::Engine {

namespace {
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape; // the back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return KeyCode::Minus;
    case SDLK_z: return KeyCode::Z;
    case SDLK_y: return KeyCode::Y;
    default: return KeyCode::None;
    }
}
// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle is 2. Other
// buttons give -1, which makes Translate refuse the event.
int MapButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}
} // namespace

bool SdlInput::Translate(const SDL_Event& e, int windowWidth, int windowHeight, int outputWidth, int outputHeight,
                         InputEvent& out) {
    // Mouse positions come in window units, which can be coarser than pixels: a window 800 wide
    // with 1600 pixels of output gives sx = 2, so x = 100 becomes 200. A size of 0 falls back to a
    // scale of 1 instead of dividing by zero.
    float sx = windowWidth > 0 ? float(outputWidth) / float(windowWidth) : 1.0f;
    float sy = windowHeight > 0 ? float(outputHeight) / float(windowHeight) : 1.0f;
    // SDL's y grows downwards, so it is taken from the output height: y = 100 at sy = 2 in 1200
    // pixels gives 1000.
    auto mousePoint = [&](int x, int y) { return Vector2(float(x) * sx, float(outputHeight) - float(y) * sy); };
    // Finger coordinates are already fractions from 0 to 1, so they need no window size.
    auto fingerPoint = [&](float x, float y) { return Vector2(x * float(outputWidth), (1.0f - y) * float(outputHeight)); };
    // Cleared before the switch, so fields that a case leaves alone hold their defaults even if
    // the caller reuses the same object.
    out = InputEvent{};
    switch (e.type) {
    case SDL_QUIT: out.type = InputEvent::Type::Quit; return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        out.type = InputEvent::Type::MouseMove;
        out.position = mousePoint(e.motion.x, e.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return false;
        int b = MapButton(e.button.button);
        if (b < 0) return false;
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        out.button = b;
        out.position = mousePoint(e.button.x, e.button.y);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
        float y = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        out.type = InputEvent::Type::Wheel;
        out.wheel = y;
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key sends repeated key-downs; dropping them leaves one KeyDown per press.
        if (e.key.repeat) return false;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) return false;
        out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        out.key = k;
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
        out.type = e.type == SDL_FINGERDOWN   ? InputEvent::Type::TouchDown
                   : e.type == SDL_FINGERUP   ? InputEvent::Type::TouchUp
                                              : InputEvent::Type::TouchMove;
        // SDL's finger id has 64 bits; keeping the low 31 makes it fit an int and never negative.
        out.fingerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
        out.position = fingerPoint(e.tfinger.x, e.tfinger.y);
        return true;
    default: return false;
    }
}

void SdlInput::Poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    lastPollEvents = 0;
    while (SDL_PollEvent(&e)) {
        ++lastPollEvents;
        // Read again for each event, since a handler run from onOtherEvent may change Screen's
        // size during the loop. Without a focused window these values stay, and the scale is 1.
        int ww = Screen::width(), wh = Screen::height();
        if (SDL_Window* w = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus()) SDL_GetWindowSize(w, &ww, &wh);
        InputEvent ie;
        if (Translate(e, ww, wh, Screen::width(), Screen::height(), ie))
            out.push_back(ie);
        else if (onOtherEvent)
            onOtherEvent(e);
    }
}

} // namespace Korvane::Engine
