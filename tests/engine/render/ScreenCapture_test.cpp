#include "engine/render/ScreenCapture.h"

#include <gtest/gtest.h>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {
// Captures at the end of the frame in which it starts, as a snapshot does.
class Snapper : public Behaviour {
    KORVANE_COMPONENT(Snapper)
public:
    std::shared_ptr<Texture2D> shot;
    Ref<SpriteRenderer> hide;
    void Snap() { StartCoroutine(Run()); }
    Routine Run() {
        if (hide) hide->gameObject()->SetActive(false);
        co_await WaitForEndOfFrame();
        shot = ScreenCapture::CaptureScreenshotAsTexture();
    }
};
} // namespace

TEST(ScreenCapture, WithoutARenderedFrameIsNullAndLogged) {
    LogCapture log;
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ScreenCapture: nothing is being rendered"));
}

TEST(ScreenCapture, CapturesTheFrameJustRenderedUprightAndOpaque) {
    Scene s(120, 80);
    MakeCamera(5, {0.2f, 0.4f, 0.6f, 0}); // even a transparent clear gives an opaque screen
    auto* top = MakeSprite(WhiteSquare(10), {-4, 3, 0}, {1, 0, 0, 1});
    auto* snapper = GameObject::Create("Snap")->AddComponent<Snapper>();
    snapper->hide = top;
    s.Step();
    snapper->Snap();
    s.Step();
    ASSERT_TRUE(snapper->shot);
    const Image& img = snapper->shot->image();
    EXPECT_EQ(img.Width(), 120);
    EXPECT_EQ(img.Height(), 80);
    // The sprite hidden in that frame is not in the picture.
    EXPECT_EQ(img.GetPixel(28, 16), (Color32{51, 102, 153, 255}));

    top->gameObject()->SetActive(true);
    snapper->hide.Reset();
    snapper->Snap();
    s.Step();
    const Image& shown = snapper->shot->image();
    EXPECT_EQ(shown.GetPixel(28, 16), (Color32{255, 0, 0, 255})); // near the top: row 0 is the top
    // What the hand-over encodes: a PNG of the whole screen, then Base64.
    std::vector<uint8_t> png = EncodePng(shown);
    EXPECT_EQ(DecodePng(png), shown);
    EXPECT_EQ(Base64Encode(png).size() % 4, 0u);
}
