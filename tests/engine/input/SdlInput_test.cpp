/*
 * Passes hand-built SDL events to the static Translate, which either fills an InputEvent and
 * returns true or returns false for an event to ignore. No window is needed, since its size in
 * points and in pixels comes in as arguments.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/SdlInput.h"

using namespace Korvane::Engine;

namespace {

TEST(SdlInputTest, CoordinatesAreBottomLeftPixelsAndSynthesisedEventsAreDropped) {
    InputEvent out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    e.button.which = 0;
    // A window of 640x400 points drawn at 1280x800 pixels.
    ASSERT_TRUE(SdlInput::Translate(e, 640, 400, 1280, 800, out));
    EXPECT_EQ(out.type, InputEvent::Type::MouseDown);
    // Points scale by 2, so (100, 50) becomes (200, 100) from the top; flipping gives y = 800 -
    // 100 = 700.
    EXPECT_EQ(out.position, Vector2(200, 700));

    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(SdlInput::Translate(e, 640, 400, 1280, 800, out)) << "mouse made from a touch";

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 3;
    f.tfinger.fingerId = 9;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.25f;
    ASSERT_TRUE(SdlInput::Translate(f, 640, 400, 1280, 800, out));
    EXPECT_EQ(out.type, InputEvent::Type::TouchDown);
    EXPECT_EQ(out.fingerId, 9);
    // SDL gives finger positions as fractions of the window: 0.25 * 1280 = 320, and 800 - 0.25 *
    // 800 = 600.
    EXPECT_EQ(out.position, Vector2(320, 600));
    f.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(SdlInput::Translate(f, 640, 400, 1280, 800, out)) << "touch made from the mouse";

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    ASSERT_TRUE(SdlInput::Translate(k, 640, 400, 1280, 800, out));
    EXPECT_EQ(out.key, KeyCode::Escape) << "the platform back key is Escape";
    k.key.repeat = 1;
    EXPECT_FALSE(SdlInput::Translate(k, 640, 400, 1280, 800, out)) << "key repeats are not new presses";
}

} // namespace
