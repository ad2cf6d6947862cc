/*
 * Checks what happens when a graphics device can or cannot be created, and how the render system
 * behaves without one. Creating an offscreen device also sets the global Screen size, and a
 * refused creation returns null and logs, which LogCapture collects for counting.
 */
#include "engine/render/GraphicsDevice.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/platform/sdl/SdlWindowDevice.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

TEST(GraphicsDevice, OffscreenDeviceSizesTheScreenAndRefusesBadSizes) {
    UseDummyVideo();
    auto dev = OffscreenDevice::Create(321, 123);
    ASSERT_TRUE(dev);
    EXPECT_EQ(Screen::width(), 321);
    EXPECT_EQ(Screen::height(), 123);
    EXPECT_TRUE(dev->IsSoftware());
    // Capturing starts after the successful creation, so the one line counted below belongs to the
    // refused zero width.
    LogCapture log;
    EXPECT_EQ(OffscreenDevice::Create(0, 10), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// SDL's drivers that draw nowhere (what it falls back to without a display) count as no display:
// no window, and one error line that says how to get a display.
TEST(GraphicsDevice, WindowDeviceWithoutARealDisplaySaysHowToGetOne) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the storage behind the pointer from getenv.
    const std::string saved = before ? before : "";
    for (const char* driver : {"dummy", "offscreen"}) {
        setenv("SDL_VIDEODRIVER", driver, 1);
        LogCapture log;
        EXPECT_EQ(SdlWindowDevice::Create("test", 64, 48), nullptr) << driver;
        ASSERT_EQ(log.Lines().size(), 1u) << driver;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("xvfb-run"), std::string::npos) << log.Lines()[0].text;
    }
    // The variable belongs to the whole process, and being unset differs from being set to an
    // empty string.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}

TEST(GraphicsDevice, RenderSystemWithoutADeviceDrawsNothing) {
    ScriptedInput input;
    Runtime engine{&input};
    LogCapture log;
    RenderSystem rs(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderSystem: no graphics device; nothing will be drawn"));
    engine.AddSystem(&rs);
    // With a camera present, the empty capture comes from the missing device.
    MakeCamera();
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(rs.CaptureScreen().Empty());
    // rs is destroyed before engine, so it is unregistered while both still exist.
    engine.RemoveSystem(&rs);
}
