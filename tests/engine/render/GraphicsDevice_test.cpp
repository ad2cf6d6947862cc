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
    LogCapture log;
    EXPECT_EQ(OffscreenDevice::Create(0, 10), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

// With the dummy video driver there is no real display: the window device either works on SDL's
// dummy framebuffer or says in one line why it cannot; it never crashes.
TEST(GraphicsDevice, WindowDeviceWithoutADisplayFailsCleanly) {
    UseDummyVideo();
    LogCapture log;
    auto dev = SdlWindowDevice::Create("test", 64, 48);
    if (!dev) {
        ASSERT_GE(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
        return;
    }
    ScriptedInput input;
    Runtime engine{&input};
    RenderSystem rs(dev.get());
    engine.AddSystem(&rs);
    MakeCamera(5, {1, 0, 0, 1});
    engine.Step(1.0f / 60.0f);
    Image f = rs.CaptureScreen();
    ASSERT_FALSE(f.Empty());
    EXPECT_EQ(f.GetPixel(1, 1), (Color32{255, 0, 0, 255}));
    engine.Step(1.0f / 60.0f);
    EXPECT_FALSE(rs.LastFrameStats().presented);
    engine.RemoveSystem(&rs);
}

TEST(GraphicsDevice, RenderSystemWithoutADeviceDrawsNothing) {
    ScriptedInput input;
    Runtime engine{&input};
    LogCapture log;
    RenderSystem rs(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderSystem: no graphics device; nothing will be drawn"));
    engine.AddSystem(&rs);
    MakeCamera();
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(rs.CaptureScreen().Empty());
    engine.RemoveSystem(&rs);
}
