/*
 * Exercises the CPU-side pixels and version counter of Texture2D, the size limits of
 * RenderTexture, and shader lookup by name. Pixel writes reach the image at once, while the
 * version moves only on Apply. ReadPixels needs a frame rendered by the scene first, and log
 * captures check the failing calls.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

TEST(Texture2D, PixelsAreTopLeftAndApplyBumpsTheVersion) {
    auto t = Texture2D::Create(3, 2);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixel32(2, 1), Color32{});
    uint64_t v = t->version();
    t->SetPixel(2, 0, {1, 0.5f, 0, 1});
    EXPECT_EQ(t->version(), v);
    // Channels scale to bytes with rounding: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(t->image().GetPixel(2, 0), (Color32{255, 128, 0, 255}));
    t->Apply();
    EXPECT_GT(t->version(), v);
    t->SetImage(Image(5, 4));
    EXPECT_EQ(t->width(), 5);
    EXPECT_EQ(t->height(), 4);
    EXPECT_NE(Texture2D::Create(1, 1)->id(), t->id());
}

TEST(Texture2D, ReadPixelsCopiesTheComposedFrame) {
    Scene s(40, 20);
    MakeCamera(5, {0, 1, 0, 1});
    auto t = Texture2D::Create(4, 4);
    {
        LogCapture log;
        t->ReadPixels({0, 0, 4, 4}, 0, 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture2D.ReadPixels: no frame has been rendered yet"));
    }
    s.Step();
    // The frame is 40 x 20, so only source pixels 38..39 by 18..19 exist. They land at (1, 1) to
    // (2, 2), and (3, 3) keeps its default colour.
    t->ReadPixels({38, 18, 4, 4}, 1, 1); // partly off the frame: only what exists is copied
    EXPECT_EQ(t->GetPixel32(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(t->GetPixel32(2, 2), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(t->GetPixel32(3, 3), Color32{});
}

TEST(RenderTexture, SizeIsClampedAndShaderLookupIsByName) {
    LogCapture log;
    auto rt = RenderTexture::Create(0, 100000);
    EXPECT_EQ(rt->width(), 1);
    EXPECT_EQ(rt->height(), 8192);
    EXPECT_TRUE(rt->IsRenderTexture());
    uint64_t v = rt->version();
    rt->MarkContentChanged();
    EXPECT_GT(rt->version(), v);
    auto shader = Shader::Find("Sprites/Default");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader, Shader::Find("Sprites/Default"));
    EXPECT_EQ(Shader::Find("Unlit/Fancy"), nullptr);
    // The capture spans the clamped Create and the lookups, and exactly two lines result.
    EXPECT_EQ(log.Lines().size(), 2u);
    auto m = Material::Create(shader);
    EXPECT_EQ(m->color, Color::white());
    EXPECT_EQ(m->mainTexture, nullptr);
}
