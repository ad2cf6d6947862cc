// Golden images of the software backend. Each test renders a small scene and compares the frame
// with tests/engine/render/golden/<name>.png.
// Tolerance: a channel may differ by 2 (of 255) and at most 0.1% of the pixels beyond that; the
// software renderer is deterministic, the slack only absorbs SDL point releases.
// A missing golden fails; run with CRELLUNE_UPDATE_GOLDEN=1 to write missing (or, with =all, every)
// golden, then look at the images before committing them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/DrawSource.h"
#include "engine/render/ImageCompare.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(CRELLUNE_SOURCE_DIR) + "/tests/engine/render/golden/" + name + ".png";
}

void ExpectGolden(const Image& frame, const std::string& name) {
    ASSERT_FALSE(frame.Empty());
    std::string path = GoldenPath(name);
    const char* update = std::getenv("CRELLUNE_UPDATE_GOLDEN");
    bool missing = !std::filesystem::exists(path);
    if (update && (missing || std::string(update) == "all")) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::string error;
        ASSERT_TRUE(WritePngFile(path, frame, &error)) << error;
        std::printf("wrote golden %s\n", path.c_str());
        return;
    }
    ASSERT_FALSE(missing) << "no golden " << path << " (run with CRELLUNE_UPDATE_GOLDEN=1 to create it)";
    ImageCompareOptions options;
    options.channelTolerance = 2;
    options.maxDifferentFraction = 0.001;
    auto result = CompareWithGolden(frame, path, options, (std::filesystem::temp_directory_path() / "crellune-golden").string());
    EXPECT_TRUE(result.match) << result.message;
}

// Overlay source showing a texture in a screen rectangle (bottom-left pixels), like a raw image.
class RawImage : public DrawSource {
public:
    std::shared_ptr<Texture> texture;
    Rect rect; // bottom-left origin
    void CollectDrawItems(DrawContext& ctx) override {
        DrawItemState st;
        st.texture = texture.get();
        Vector2 topLeft = ctx.FromBottomLeft({rect.x, rect.yMax()});
        ctx.AddQuad({topLeft.x, topLeft.y, rect.width, rect.height}, {0, 0, 1, 1}, Color::white(), st);
    }
};

// A soft round blob: white with a radial alpha falloff.
std::shared_ptr<Texture2D> Blob(int size) {
    auto t = Texture2D::Create(size, size);
    float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x - c, y - c) / c;
            t->SetPixel(x, y, {1, 1, 1, Mathf::Clamp01((1.0f - d) * 3.0f)});
        }
    t->Apply();
    return t;
}

// A checker of two colours, 4 x 4 cells.
std::shared_ptr<Texture2D> Checker(int size, Color32 a, Color32 b) {
    auto t = Texture2D::Create(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, ((x / 4) + (y / 4)) % 2 ? a : b);
    t->Apply();
    return t;
}

} // namespace

TEST(RenderGolden, SpritesTintedAndSorted) {
    Scene s(200, 120); // 12 pixels per unit
    MakeCamera(5, {0.95f, 0.93f, 0.85f, 1});
    auto square = WhiteSquare(24, 2);
    auto blob = Blob(24);
    // A stack whose creation order is the reverse of its drawing order.
    MakeSprite(square, {-4.0f, 0.6f, 0}, {0.9f, 0.2f, 0.2f, 1}, 3);
    MakeSprite(square, {-3.2f, 0.0f, 0}, {0.2f, 0.7f, 0.3f, 1}, 2);
    MakeSprite(square, {-2.4f, -0.6f, 0}, {0.2f, 0.3f, 0.9f, 1}, 1);
    // Equal orders: the one made later is on top.
    MakeSprite(square, {0.0f, 1.0f, 0}, {1.0f, 0.8f, 0.1f, 1}, 0);
    MakeSprite(square, {0.8f, 0.4f, 0}, {0.6f, 0.2f, 0.8f, 1}, 0);
    // Half-transparent tint over both.
    MakeSprite(square, {0.4f, -0.6f, 0}, {0.1f, 0.8f, 0.9f, 0.5f}, 1);
    // Tilted stamps (soft blobs) with scale.
    auto* a = MakeSprite(blob, {3.5f, 1.2f, 0}, {1, 0.4f, 0.6f, 1}, 0);
    a->transform()->SetLocalEulerAngles({0, 0, 15});
    auto* b = MakeSprite(square, {3.6f, -1.3f, 0}, {0.3f, 0.6f, 0.2f, 1}, 0);
    b->transform()->SetLocalEulerAngles({0, 0, -12});
    b->transform()->localScale = {1.5f, 0.8f, 1};
    s.Step();
    ExpectGolden(s.Frame(), "sprites_tinted_sorted");
}

TEST(RenderGolden, LinesCapsGradientTileAndAntiAliasing) {
    Scene s(240, 160); // 16 pixels per unit
    MakeCamera(5, {1, 1, 1, 1});
    // Round caps (top) and square caps (below), both with round corners.
    auto* round = MakeLine({{-6.5f, 3.6f}, {-3.5f, 2.4f}, {-0.8f, 3.6f}}, 0.7f, {0.85f, 0.2f, 0.25f, 1}, 8);
    round->numCornerVertices = 4;
    MakeLine({{-6.5f, 1.6f}, {-3.5f, 0.4f}, {-0.8f, 1.6f}}, 0.7f, {0.2f, 0.35f, 0.85f, 1}, 0);
    // A gradient along a curve, colour and alpha, widening.
    std::vector<Vector3> curve;
    for (int i = 0; i <= 40; ++i) {
        float t = i / 40.0f;
        curve.push_back({0.5f + t * 6.5f, 2.8f + std::sin(t * 6.0f) * 1.0f, 0});
    }
    auto* grad = MakeLine(curve, 0.3f, Color::white(), 6);
    grad->endWidth = 0.9f;
    Gradient g;
    g.SetKeys({{{1, 0.2f, 0.1f}, 0}, {{0.2f, 0.8f, 0.2f}, 0.5f}, {{0.2f, 0.3f, 1}, 1}}, {{1, 0}, {0.3f, 1}});
    grad->colorGradient = g;
    // A tiled texture: the checker repeats every width.
    auto mat = Material::Create(Shader::Find("Sprites/Default"));
    mat->mainTexture = Checker(16, {255, 200, 40, 255}, {60, 40, 160, 255});
    auto* tiled = MakeLine({{-6.5f, -1.2f}, {-0.5f, -1.6f}}, 0.8f, Color::white(), 0);
    tiled->material = mat;
    tiled->textureMode = LineTextureMode::Tile;
    // Thin diagonal lines: edges fade over a pixel instead of stepping.
    for (int i = 0; i < 5; ++i)
        MakeLine({{0.5f + i * 0.4f, -4.5f}, {3.5f + i * 0.9f, -0.8f}}, 0.06f + i * 0.05f, {0.1f, 0.1f, 0.1f, 1}, 0);
    // A one-point dot with round caps, as a tap leaves.
    MakeLine({{-5.5f, -3.5f}, {-5.515f, -3.515f}}, 0.9f, {0.9f, 0.5f, 0.1f, 1}, 10);
    s.Step();
    Image frame = s.Frame();
    ExpectGolden(frame, "lines_caps_gradient_tile_aa");

    // Anti-aliasing, checked directly: across the thin lines there are intermediate greys, not
    // just paper and ink.
    int partial = 0;
    for (int x = 120; x < 240; ++x) {
        Color32 c = frame.GetPixel(x, 120);
        if (c.r > 30 && c.r < 225) ++partial;
    }
    EXPECT_GE(partial, 6);
}

TEST(RenderGolden, TwoCamerasWithDifferentSizes) {
    Scene s(240, 140);
    Camera* wide = MakeCamera(5, {0.9f, 0.95f, 1, 1});
    Camera* close = MakeCamera(2, {1, 0.95f, 0.85f, 1}, "Close");
    close->gameObject()->tag = "Untagged";
    close->depth = 1;
    close->rect = {0.62f, 0.05f, 0.35f, 0.5f};
    close->transform()->localPosition = {1.5f, 0.5f, -10};
    (void)wide;
    auto square = WhiteSquare(20, 1);
    MakeSprite(square, {0, 0, 0}, {0.9f, 0.3f, 0.2f, 1}, 0);
    MakeSprite(square, {2, 1, 0}, {0.2f, 0.5f, 0.9f, 1}, 1);
    MakeSprite(square, {-4, -2, 0}, {0.3f, 0.7f, 0.3f, 1}, 0);
    MakeLine({{-6, 3}, {6, -3}}, 0.2f, {0.2f, 0.2f, 0.2f, 1}, 4, 2);
    s.Step();
    ExpectGolden(s.Frame(), "two_cameras");
}

TEST(RenderGolden, CameraRenderingIntoATexture) {
    Scene s(200, 120);
    Camera* main = MakeCamera(5, {0.2f, 0.22f, 0.3f, 1});
    main->cullingMask = ~(1u << 4);
    Camera* magnifier = MakeCamera(1.5f, {1, 1, 1, 1}, "Magnifier");
    magnifier->gameObject()->tag = "Untagged";
    magnifier->targetTexture = RenderTexture::Create(48, 48);
    magnifier->transform()->localPosition = {0.5f, 0.5f, -10};
    auto square = WhiteSquare(20, 1);
    MakeSprite(square, {0, 0, 0}, {0.9f, 0.7f, 0.2f, 1}, 0);
    MakeSprite(square, {1.2f, 1.0f, 0}, {0.8f, 0.2f, 0.5f, 1}, 1);
    MakeLine({{-3, -2}, {3, 2}}, 0.15f, {0.1f, 0.6f, 0.8f, 1}, 4, 2);
    auto* only = MakeSprite(square, {-0.2f, 1.2f, 0}, {0.2f, 0.8f, 0.3f, 1}, 3); // seen by the magnifier only
    only->gameObject()->layer = 4;
    RawImage view;
    view.texture = magnifier->targetTexture;
    view.rect = {130, 50, 60, 60};
    view.EnableDrawing();
    s.Step();
    ExpectGolden(s.Frame(), "camera_into_texture");
    view.DisableDrawing();
}
