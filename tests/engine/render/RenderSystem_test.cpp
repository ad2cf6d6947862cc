#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/DrawSource.h"
#include "engine/render/ImageCompare.h"
#include "engine/render/RenderTestScene.h"
#include "engine/scene/Layers.h"
#include "engine/scene/World.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {

// A screen-overlay source: one quad (textured or plain), optionally clipped.
class QuadSource : public DrawSource {
  public:
    Rect dest{10, 10, 30, 20};
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    bool clipped = false;
    RectInt clip;
    int32_t order = 0;
    DrawSpace space = DrawSpace::Overlay;
    Camera* camera = nullptr;

    DrawSpace drawSpace() const override { return space; }
    Camera* drawCamera() const override { return camera; }
    void CollectDrawItems(DrawContext& ctx) override {
        DrawItemState st;
        st.texture = texture.get();
        st.clipped = clipped;
        st.clip = clip;
        st.sortingOrder = order;
        st.key = 1;
        ctx.AddQuad(dest, {0, 0, 1, 1}, color, st);
    }
};

bool Near(Color32 a, Color32 b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

} // namespace

TEST(RenderSystem, SpritesArePlacedTintedAndSortedWithStableTies) {
    Scene s; // 160 x 100, camera size 5: 10 pixels per unit, world origin at pixel (80, 50)
    ASSERT_TRUE(s.device);
    MakeCamera(5, {0, 0, 0.5f, 1});
    auto white = WhiteSquare(10);
    MakeSprite(white, {-4, 0, 0}, {1, 0, 0, 1}, 5);          // red, order 5, left
    MakeSprite(white, {-3.5f, 0, 0}, {0, 1, 0, 1}, 2);       // green, under red where they overlap
    auto* a = MakeSprite(white, {4, 0, 0}, {1, 1, 0, 1}, 0); // two equal orders: later created on top
    MakeSprite(white, {4.5f, 0, 0}, {0, 1, 1, 1}, 0);
    MakeSprite(white, {0, 3, 0}, {1, 1, 1, 0.5f}, 0); // half-transparent white over blue
    s.Step();
    Image f = s.Frame();
    ASSERT_EQ(f.Width(), 160);
    EXPECT_TRUE(Near(At(f, 2, 2), {0, 0, 128, 255}));
    EXPECT_TRUE(Near(At(f, 40 - 3, 50), {255, 0, 0, 255}));    // red covers green
    EXPECT_TRUE(Near(At(f, 40 + 8, 50), {0, 255, 0, 255}));    // green beyond red
    EXPECT_TRUE(Near(At(f, 120 + 2, 50), {0, 255, 255, 255})); // the later one of equal order on top
    EXPECT_TRUE(Near(At(f, 120 - 4, 50), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(At(f, 80, 50 - 30), {128, 128, 191, 255}, 3)); // y up: world +3 is 30 pixels above
    // The tie rule follows creation, not the registry: disabling and re-enabling keeps the order.
    a->SetEnabled(false);
    s.Step();
    a->SetEnabled(true);
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 120 + 2, 50), {0, 255, 255, 255}));
}

TEST(RenderSystem, SpriteRotationScalePivotAndFlip) {
    Scene s;
    MakeCamera(5);
    // Left half red, right half green, so a flip shows.
    auto tex = Texture2D::Create(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            tex->SetPixel32(x, y, x < 10 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
    tex->Apply();
    GameObject* go = GameObject::Create("s");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0}, 10); // pivot bottom-left: the sprite spans (0,0)..(2,1)
    s.Step();
    Image f = s.Frame();
    EXPECT_TRUE(Near(At(f, 85, 45), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 95, 45), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(f, 75, 45), {0, 0, 0, 255})); // nothing left of the pivot

    sr->flipX = true; // mirrored about the pivot: now spans (-2,0)..(0,1), green on the far left
    s.Step();
    f = s.Frame();
    EXPECT_TRUE(Near(At(f, 65, 45), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(f, 75, 45), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 85, 45), {0, 0, 0, 255}));

    sr->flipX = false;
    go->transform()->localScale = {2, 2, 1};
    go->transform()->SetLocalEulerAngles({0, 0, 90}); // rotated a quarter turn: x axis points up
    s.Step();
    f = s.Frame();
    EXPECT_TRUE(Near(At(f, 75, 50 - 10), {255, 0, 0, 255})); // world (-0.5, 1): first half
    EXPECT_TRUE(Near(At(f, 75, 50 - 30), {0, 255, 0, 255})); // world (-0.5, 3): second half
    EXPECT_TRUE(Near(At(f, 85, 50 - 10), {0, 0, 0, 255}));
}

TEST(RenderSystem, IdleFramesDrawNothingAndChangesRedrawOnlyTheirArea) {
    Scene s(320, 200);
    MakeCamera(5);
    auto tex = WhiteSquare(10);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 20; ++i)
        sprites.push_back(MakeSprite(tex, {-8.0f + i * 0.8f, 0, 0}, {1, 0.5f, 0, 1}, i));
    s.Step();
    EXPECT_TRUE(s.renderer->LastFrameStats().presented);
    for (int i = 0; i < 3; ++i) {
        s.Step();
        const auto& st = s.renderer->LastFrameStats();
        EXPECT_EQ(st.dirtyRects, 0);
        EXPECT_EQ(st.piecesDrawn, 0);
        EXPECT_EQ(st.renderersVisited, 0) << "nothing changed: no renderer is looked at";
        EXPECT_FALSE(st.presented);
    }
    EXPECT_EQ(s.device->PresentCount(), 1);

    // One sprite (20 x 20 pixels here) changes colour: about its own area is redrawn.
    sprites[10]->color = {0, 0, 1, 1};
    s.Step();
    const auto& st = s.renderer->LastFrameStats();
    EXPECT_EQ(st.renderersVisited, 1);
    EXPECT_EQ(st.dirtyRects, 1);
    EXPECT_LE(st.dirtyPixels, 24 * 24);
    EXPECT_GE(st.dirtyPixels, 20 * 20);
    EXPECT_TRUE(st.presented);

    // Setting a field to the value it has is no change.
    sprites[10]->color = {0, 0, 1, 1};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().dirtyRects, 0);
    EXPECT_EQ(s.renderer->LastFrameStats().renderersVisited, 0);

    // Moving a parent looks at the renderers under it, and only at them.
    GameObject* group = GameObject::Create("Group");
    for (int i : {3, 4, 5})
        sprites[size_t(i)]->transform()->SetParent(group->transform());
    s.Step();
    group->transform()->localPosition = {0, 1, 0};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().renderersVisited, 3);
    EXPECT_GT(s.renderer->LastFrameStats().dirtyPixels, 0);

    // A camera that moves redraws its whole view.
    Camera::main()->transform()->localPosition = {0.25f, 0, -10};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().dirtyPixels, 320 * 200);
    EXPECT_EQ(s.renderer->LastFrameStats().renderersVisited, 20);
}

TEST(RenderSystem, GrowingStrokeRedrawsOnlyItsEnd) {
    Scene s(640, 400); // 40 pixels per unit
    MakeCamera(5);
    std::vector<Vector3> pts;
    for (int i = 0; i < 150; ++i)
        pts.push_back({-7.0f + i * 0.09f, std::sin(i * 0.1f) * 2.0f, 0});
    LineRenderer* lr = MakeLine(pts, 0.3f, {0.2f, 0.4f, 0.9f, 1}, 4);
    s.Step();
    for (int i = 150; i < 160; ++i) {
        lr->AddPosition({-7.0f + i * 0.09f, std::sin(i * 0.1f) * 2.0f, 0});
        s.Step();
        const auto& st = s.renderer->LastFrameStats();
        EXPECT_GE(st.dirtyRects, 1);
        EXPECT_LT(st.dirtyPixels, 640 * 400 / 20) << "frame " << i;
    }
}

// Two render systems watching the same scene; one redraws everything every frame.
struct Twins {
    ScriptedInput input;
    Runtime engine{&input};
    std::unique_ptr<OffscreenDevice> devA, devB;
    std::unique_ptr<RenderSystem> damaged, full;
    Twins(int w, int h) {
        UseDummyVideo();
        devA = OffscreenDevice::Create(w, h);
        devB = OffscreenDevice::Create(w, h);
        damaged = std::make_unique<RenderSystem>(devA.get());
        full = std::make_unique<RenderSystem>(devB.get());
        full->SetForceFullRedraw(true);
        engine.AddSystem(damaged.get());
        engine.AddSystem(full.get());
    }
    ~Twins() {
        engine.RemoveSystem(damaged.get());
        engine.RemoveSystem(full.get());
    }
    // Empty when both frames are identical.
    std::string StepAndCompare() {
        engine.Step(1.0f / 60.0f);
        Image a = damaged->CaptureScreen(), b = full->CaptureScreen();
        if (a == b) return {};
        return CompareImages(a, b).Describe();
    }
};

// A textured stroke drawn a point at a time, as a crayon is, straight and through the picture cache:
// each frame matches a full redraw, and only what changed at its end is redrawn, not the whole
// of its last piece. Now and then its end point moves or is taken back (what a smoothed stroke
// does), so triangles it drew last frame go too.
TEST(RenderSystem, GrowingTexturedStrokeRedrawsWhatChangedAndMatchesAFullRedraw) {
    for (bool cached : {false, true}) {
        Twins t(320, 200); // 20 pixels per unit
        Camera* cam = MakeCamera(5);
        if (cached) {
            cam->pictureCache.enabled = true;
            cam->pictureCache.worldRect = {-8, -5, 16, 10};
            cam->pictureCache.pixelsPerUnit = 30;
        }
        auto grain = Texture2D::Create(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                grain->SetPixel32(
                    x, y, {uint8_t(200 - x * 9), uint8_t(60 + y * 20), 90, uint8_t(150 + (x ^ y) * 13)});
        grain->Apply();
        auto mat = Material::Create(Shader::Find("Sprites/Default"));
        mat->mainTexture = grain;
        auto at = [](int i) { return Vector3(-6.5f + i * 0.06f, std::sin(i * 0.05f) * 3.0f, 0); };
        LineRenderer* lr = MakeLine({at(0), at(1)}, 0.5f, {0.9f, 0.3f, 0.2f, 1}, 4);
        lr->numCornerVertices = 2;
        lr->material = mat;
        lr->textureMode = LineTextureMode::Tile;
        int64_t most = 0;
        for (int i = 2; i < 200; ++i) {
            lr->AddPosition(at(i));
            if (i % 7 == 0) lr->SetPosition(lr->positionCount() - 1, at(i) + Vector3(0.05f, 0.1f, 0));
            if (i % 11 == 0) lr->SetPositionCount(lr->positionCount() - 3); // taken back
            std::string diff = t.StepAndCompare();
            ASSERT_TRUE(diff.empty()) << (cached ? "cached, " : "") << "point " << i << ": " << diff;
            const bool grown = i % 7 > 1 && i % 11 > 1; // a point added to a stroke only growing
            if (i > 20 && grown) most = std::max(most, t.damaged->LastFrameStats().dirtyPixels);
        }
        // A point is about a pixel further on, the stroke 10 pixels wide (15 in the cache).
        // Its whole last piece, as before: 726 and 2668.
        EXPECT_LT(most, cached ? 2200 : 600) << (cached ? "cached" : "straight");
    }
}

// Scaled, unrotated pictures (sprites, textured lines, UI images) partly covered by a redrawn box:
// the redrawn part must match exactly. SDL's software renderer turns some textured quads into a
// scaled blit, which samples differently when clipped; the render system keeps it from doing so.
TEST(RenderSystem, PartialRedrawOfScaledPicturesMatchesFullRedraw) {
    Twins t(200, 150);
    MakeCamera(5);
    auto pattern = Texture2D::Create(13, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            pattern->SetPixel32(x, y, {uint8_t(x * 19), uint8_t(y * 23), uint8_t((x * y) * 3), 255});
    pattern->Apply();
    // Every mirroring, so every vertex order the quad can reach SDL in.
    for (int flip = 0; flip < 4; ++flip) {
        auto* sr =
            MakeSprite(pattern, {-4.1f + 2.9f * flip, 0.7f * flip - 1.3f, 0}, {1, 0.6f, 0.5f, 0.8f}, 0, 2.3f);
        sr->flipX = flip & 1;
        sr->flipY = flip & 2;
    }
    // Textured lines along both axes, both ways: their quads are axis-aligned too.
    auto mat = Material::Create(Shader::Find("Sprites/Default"));
    mat->mainTexture = pattern;
    const Vector3 ends[4][2] = {
        {{-6, 1}, {6, 1}}, {{6, -1}, {-6, -1}}, {{-1, -4}, {-1, 4}}, {{1, 4}, {1, -4}}};
    for (int i = 0; i < 4; ++i) {
        auto* lr = MakeLine({ends[i][0], ends[i][1]}, 0.9f, Color::white(), 0, 0);
        lr->material = mat;
        lr->textureMode = i % 2 ? LineTextureMode::Tile : LineTextureMode::Stretch;
    }
    auto* mover = MakeSprite(WhiteSquare(4), {-6, 0, 0}, {0, 0, 1, 1}, 1, 4);
    // And a UI image: an axis-aligned textured quad in the order SDL likes to turn into a blit.
    QuadSource image;
    image.texture = pattern;
    image.dest = {20.5f, 60.25f, 157.3f, 41.7f};
    image.color = {1, 1, 1, 0.7f};
    image.EnableDrawing();
    QuadSource cover; // moves over the image
    cover.color = {1, 0, 0, 1};
    cover.dest = {0, 70, 9, 9};
    cover.order = 1;
    cover.EnableDrawing();
    for (int i = 0; i < 40; ++i) {
        cover.dest.x += 4.7f;
        mover->transform()->localPosition += Vector3(0.31f, 0.09f * float((i % 7) - 3), 0);
        std::string diff = t.StepAndCompare();
        ASSERT_TRUE(diff.empty()) << "frame " << i << ": " << diff;
    }
    image.DisableDrawing();
    cover.DisableDrawing();
}

// A mipmapped picture shrinking and growing through several levels, partly covered by a moving
// box: the level drawn must be the same whether the picture is redrawn whole or in part.
TEST(RenderSystem, PartialRedrawOfAMipmappedPictureMatchesFullRedraw) {
    Twins t(240, 160);
    MakeCamera(5);
    auto pattern = Texture2D::Create(96, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x)
            pattern->SetPixel32(
                x, y,
                {uint8_t(x * 37), uint8_t(y * 53), uint8_t((x ^ y) * 11), uint8_t((x + y) % 3 ? 255 : 90)});
    pattern->Apply();
    pattern->mipmaps = true;
    auto* picture = MakeSprite(pattern, {-0.7f, 0.3f, 0}, {1, 0.9f, 0.7f, 0.85f}, 0, 10);
    auto* turned = MakeSprite(pattern, {3.1f, -1.2f, 0}, Color::white(), 0, 10);
    turned->transform()->localRotation = Quaternion::Euler(0, 0, 27);
    auto* mover = MakeSprite(WhiteSquare(4), {-6, -2, 0}, {0, 0, 1, 1}, 1, 4);
    int levelsSeen = 0;
    float lastScale = 0;
    for (int i = 0; i < 48; ++i) {
        // 0.16 .. 1.6 pixels per texel and back: levels 0 to 3.
        float scale = 0.16f + 1.44f * std::abs(float(i % 24) - 12) / 12;
        picture->transform()->localScale = {scale, scale * 1.07f, 1};
        turned->transform()->localScale = {scale * 0.9f, scale, 1};
        mover->transform()->localPosition += Vector3(0.27f, 0.08f, 0);
        if ((scale <= 0.35f) != (lastScale <= 0.35f)) ++levelsSeen;
        lastScale = scale;
        std::string diff = t.StepAndCompare();
        ASSERT_TRUE(diff.empty()) << "frame " << i << ": " << diff;
        // An idle frame with only the box moving redraws just around it.
        mover->transform()->localPosition += Vector3(0.05f, 0, 0);
        diff = t.StepAndCompare();
        ASSERT_TRUE(diff.empty()) << "idle frame " << i << ": " << diff;
    }
    EXPECT_GE(levelsSeen, 2);
}

// A translucent picture larger than SDL can draw in one piece, with small changes over it and
// moves and turns of its own: its cut pieces must be the same whatever part is redrawn.
TEST(RenderSystem, PartialRedrawOfALargePictureMatchesFullRedraw) {
    Twins t(1000, 700); // 70 pixels per unit
    MakeCamera(5, {0.9f, 0.2f, 0.1f, 1});
    auto picture = Texture2D::Create(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            picture->SetPixel32(x, y,
                                {uint8_t(x), uint8_t(y), uint8_t((x >> 8) * 60 + (y >> 8) * 15),
                                 uint8_t(128 + (x ^ y) % 128)});
    picture->Apply();
    auto* big = MakeSprite(picture, {0.13f, -0.07f, 0}, {1, 1, 1, 0.8f}, 0, 60); // about 1195 x 896 px
    auto* mover = MakeSprite(WhiteSquare(8), {-6, 0, 0}, {0, 0, 1, 0.6f}, 1, 8);
    LineRenderer* line = MakeLine({{-5, -3, 0}, {-4.8f, -2.9f, 0}}, 0.2f, {0.1f, 0.9f, 0.2f, 0.7f}, 4, 2);
    for (int i = 0; i < 40; ++i) {
        mover->transform()->localPosition += Vector3(0.29f, 0.07f * float((i % 5) - 2), 0);
        line->AddPosition({-4.8f + 0.23f * i, -2.9f + std::sin(i * 0.4f), 0});
        if (i % 8 == 7) big->transform()->localPosition += Vector3(0.011f * i, -0.017f, 0);
        if (i == 20) big->transform()->SetLocalEulerAngles({0, 0, 7});
        if (i == 30) big->transform()->localScale = {1.6f, 1.6f, 1};
        std::string diff = t.StepAndCompare();
        ASSERT_TRUE(diff.empty()) << "frame " << i << ": " << diff;
    }
}

// Long straight lines along the axes in plain colour: SDL's software renderer turns two
// triangles forming an axis-aligned rectangle into a filled rectangle, which covers its edge pixels
// differently from the two triangles. A partial redraw must never see a different pairing.
TEST(RenderSystem, PartialRedrawOfAxisAlignedLinesMatchesFullRedraw) {
    Twins t(200, 150);
    MakeCamera(5);
    for (int k = 0; k < 4; ++k) {
        std::vector<Vector3> pts;
        for (int i = 0; i <= 300; ++i) {
            float a = -7.0f + i * (14.0f / 300);
            pts.push_back(k < 2 ? Vector3(a, -2.0f + 1.37f * k, 0) : Vector3(-2.0f + 1.37f * k, a * 0.7f, 0));
        }
        if (k % 2) std::reverse(pts.begin(), pts.end());
        MakeLine(pts, 0.33f + 0.1f * k, {0.2f, 0.5f, 0.9f, 0.8f}, 0, 0);
    }
    auto* mover = MakeSprite(WhiteSquare(4), {-6, 0, 0}, {1, 0, 0, 1}, 1, 1.3f);
    for (int i = 0; i < 60; ++i) {
        mover->transform()->localPosition = {-6.0f + 0.21f * i, -3.0f + 0.11f * i, 0};
        std::string diff = t.StepAndCompare();
        ASSERT_TRUE(diff.empty()) << "frame " << i << ": " << diff;
    }
}

// The heart of damage tracking: whatever changes, the damage-tracked frame equals a full redraw,
// pixel for pixel. `cached`: the main camera composes through a picture cache, which is also
// switched off and on, resized and moved along the way.
static void RandomChangesMatchAFullRedraw(bool cached) {
    Twins t(200, 150);
    Runtime& engine = t.engine;
    RenderSystem& damaged = *t.damaged;
    RenderSystem& full = *t.full;

    std::mt19937 rng(1234);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto randomColor = [&] {
        return Color(uni(0, 1), uni(0, 1), uni(0, 1), pick(3) == 0 ? uni(0.2f, 1) : 1.0f);
    };

    Camera* main = MakeCamera(5, {0.1f, 0.1f, 0.15f, 1});
    auto cacheMain = [&] {
        main->pictureCache.enabled = true;
        main->pictureCache.worldRect = {uni(-8, -5), uni(-6, -3), uni(9, 14), uni(7, 10)};
        main->pictureCache.pixelsPerUnit = uni(8, 40);
        main->pictureCache.smallPixelsPerUnit = pick(2) ? 0.0f : uni(3, 12);
        main->pictureCache.budgetMiB = pick(2) ? 0.0f : 32.0f;
    };
    if (cached) cacheMain();
    Camera* inset = MakeCamera(3, {0.3f, 0.2f, 0.1f, 1}, "Inset");
    inset->gameObject()->tag = "Untagged";
    inset->depth = 1;
    inset->rect = {0.6f, 0.55f, 0.35f, 0.4f};
    inset->cullingMask = 1u << 0;
    Camera* toTexture = MakeCamera(4, {0.9f, 0.9f, 0.9f, 1}, "Texture Camera");
    toTexture->gameObject()->tag = "Untagged";
    toTexture->targetTexture = RenderTexture::Create(64, 48);

    std::vector<std::shared_ptr<Texture2D>> textures = {
        WhiteSquare(8, 1), SolidTexture(5, 7, {200, 50, 50, 255}), Texture2D::Create(16, 16)};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            textures[2]->SetPixel32(x, y, {uint8_t(x * 16), uint8_t(y * 16), 128, uint8_t((x + y) * 8)});
    textures[2]->Apply();
    auto tileMat = Material::Create(Shader::Find("Sprites/Default"));
    tileMat->mainTexture = textures[2];
    auto plainMat = Material::Create(Shader::Find("Sprites/Default"));
    const int layerIds[] = {0, SortingLayer::Add("Oracle Back"), SortingLayer::Add("Oracle Front")};
    // Objects join and leave it; it moves, turns and scales, carrying what is under it.
    GameObject* group = GameObject::Create("Group");

    std::vector<Ref<SpriteRenderer>> sprites;
    std::vector<Ref<LineRenderer>> lines;
    auto addSprite = [&] {
        auto* sr = MakeSprite(textures[size_t(pick(3))], {uni(-6, 6), uni(-4, 4), 0}, randomColor(), pick(6),
                              uni(3, 12));
        sr->gameObject()->layer = pick(4) == 0 ? 1 : 0;
        sprites.push_back(sr);
    };
    auto addLine = [&] {
        std::vector<Vector3> pts;
        Vector3 p{uni(-6, 6), uni(-4, 4), 0};
        int n = 2 + pick(12);
        for (int i = 0; i < n; ++i) {
            pts.push_back(p);
            p += Vector3(uni(-1.5f, 1.5f), uni(-1.5f, 1.5f), 0);
        }
        auto* lr = MakeLine(pts, uni(0.05f, 0.8f), randomColor(), pick(2) ? 0 : 1 + pick(6), pick(6));
        lr->numCornerVertices = pick(2) ? 0 : pick(4);
        if (pick(3) == 0) {
            lr->material = tileMat;
            lr->textureMode = pick(2) ? LineTextureMode::Tile : LineTextureMode::Stretch;
        }
        if (pick(2)) {
            Gradient g;
            g.SetKeys({{randomColor(), 0}, {randomColor(), 1}}, {{1, 0}, {uni(0, 1), 1}});
            lr->colorGradient = g;
        }
        lines.push_back(lr);
    };
    for (int i = 0; i < 12; ++i)
        addSprite();
    for (int i = 0; i < 10; ++i)
        addLine();
    // A picture far larger than the screen.
    auto picture = Texture2D::Create(512, 384);
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x)
            picture->SetPixel32(x, y, {uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), 255});
    picture->Apply();
    sprites.push_back(MakeSprite(picture, {uni(-2, 2), uni(-2, 2), 0}, {1, 1, 1, 0.7f}, pick(6), 3));

    QuadSource overlay;
    overlay.texture = toTexture->targetTexture;
    overlay.dest = {130, 95, 64, 48};
    overlay.EnableDrawing();
    QuadSource panel;
    panel.color = {0.2f, 0.8f, 0.3f, 0.6f};
    panel.dest = {5, 5, 60, 30};
    panel.clipped = true;
    panel.clip = {10, 8, 40, 40};
    panel.space = DrawSpace::Camera;
    panel.camera = main;
    panel.order = 3;
    panel.EnableDrawing();

    auto live = [&](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return !r; }), list.end());
    };
    int compared = 0;
    for (int frame = 0; frame < 240; ++frame) {
        live(sprites);
        live(lines);
        int ops = pick(4); // 0 = an idle frame
        for (int k = 0; k < ops; ++k) {
            int op = pick(32);
            if ((op == 20 || op == 21) && !cached) continue;
            if (op >= 22) {
                SpriteRenderer* sr =
                    sprites.empty() ? nullptr : sprites[size_t(pick(int(sprites.size())))].Get();
                LineRenderer* lr = lines.empty() ? nullptr : lines[size_t(pick(int(lines.size())))].Get();
                Renderer* any = pick(2) && sr ? static_cast<Renderer*>(sr) : lr;
                if (!sr || !lr || !any) continue;
                switch (op) {
                case 22:
                    any->transform()->SetParent(any->transform()->parent() ? nullptr : group->transform(),
                                                pick(2) == 0);
                    break;
                case 23:
                    if (pick(2))
                        group->transform()->localPosition += Vector3(uni(-0.5f, 0.5f), uni(-0.5f, 0.5f), 0);
                    else if (pick(2))
                        group->transform()->SetLocalEulerAngles({0, 0, uni(-20, 20)});
                    else
                        group->transform()->localScale = {uni(0.7f, 1.3f), uni(0.7f, 1.3f), 1};
                    break;
                case 24:
                    any->gameObject()->layer = pick(3); // the inset draws layer 0 only
                    break;
                case 25:
                    any->sortingLayerID = layerIds[pick(3)];
                    break;
                case 26:
                    lr->endWidth = uni(0.05f, 0.8f);
                    lr->widthMultiplier = uni(0.5f, 1.5f);
                    lr->numCornerVertices = pick(4);
                    lr->textureMode = pick(2) ? LineTextureMode::Tile : LineTextureMode::Stretch;
                    break;
                case 27: {
                    std::shared_ptr<Material> mats[] = {nullptr, tileMat, plainMat};
                    lr->material = mats[pick(3)];
                    break;
                }
                case 28:
                    if (pick(2))
                        (pick(2) ? tileMat : plainMat)->color = randomColor();
                    else
                        tileMat->mainTexture = textures[size_t(pick(3))];
                    break;
                case 29:
                    // Local positions follow the line's transform (and the group's).
                    lr->useWorldSpace = !lr->useWorldSpace;
                    lr->transform()->localPosition = {uni(-1, 1), uni(-1, 1), 0};
                    break;
                case 30:
                    sr->flipY = !sr->flipY;
                    textures[size_t(pick(3))]->filterMode =
                        pick(2) ? FilterMode::Point : FilterMode::Bilinear;
                    picture->mipmaps = !picture->mipmaps;
                    break;
                case 31:
                    if (pick(3) == 0) {
                        lr->SetPositionCount(pick(2) ? 0 : lr->positionCount() / 2);
                    } else if (lr->positionCount() > 1) {
                        std::vector<Vector3> tail{lr->GetPosition(0) + Vector3(uni(-1, 1), uni(-1, 1), 0)};
                        lr->SetPositions(1, tail);
                    }
                    if (pick(4) == 0)
                        DestroyImmediate(pick(2) ? static_cast<Component*>(sr) : lr);
                    else if (pick(3) == 0)
                        lr->SetEnabled(!lr->enabled());
                    break;
                }
            } else if (!sprites.empty() && op < 7) {
                SpriteRenderer* sr = sprites[size_t(pick(int(sprites.size())))].Get();
                Transform* t = sr->transform();
                switch (op) {
                case 0:
                    t->localPosition += Vector3(uni(-0.7f, 0.7f), uni(-0.7f, 0.7f), 0);
                    break;
                case 1:
                    t->SetLocalEulerAngles({0, 0, uni(-30, 30)});
                    break;
                case 2:
                    sr->color = randomColor();
                    break;
                case 3:
                    sr->sortingOrder = pick(6);
                    break;
                case 4:
                    sr->flipX = !sr->flipX;
                    t->localScale = {uni(0.5f, 2), uni(0.5f, 2), 1};
                    break;
                case 5:
                    sr->sprite =
                        Sprite::Create(textures[size_t(pick(3))], {1, 1, 4, 4}, {uni(0, 1), uni(0, 1)}, 4);
                    break;
                case 6:
                    if (pick(2))
                        sr->gameObject()->SetActive(!sr->gameObject()->activeSelf());
                    else
                        sr->SetEnabled(!sr->enabled());
                    break;
                }
            } else if (!lines.empty() && op < 13) {
                LineRenderer* lr = lines[size_t(pick(int(lines.size())))].Get();
                switch (op) {
                case 7:
                case 8: {
                    Vector3 last = lr->GetPosition(lr->positionCount() - 1);
                    lr->AddPosition(last + Vector3(uni(-0.8f, 0.8f), uni(-0.8f, 0.8f), 0));
                    break;
                }
                case 9:
                    lr->startWidth = uni(0.05f, 0.8f);
                    break;
                case 10:
                    lr->colorGradient = Gradient::Solid(randomColor());
                    break;
                case 11:
                    lr->sortingOrder = pick(6);
                    lr->numCapVertices = pick(5);
                    break;
                case 12:
                    lr->gameObject()->SetActive(!lr->gameObject()->activeSelf());
                    break;
                }
            } else {
                switch (op) {
                case 13:
                    if (pick(2) && !sprites.empty())
                        Destroy(sprites[0]->gameObject());
                    else if (!lines.empty())
                        Destroy(lines[0]->gameObject());
                    break;
                case 14:
                    pick(2) ? addSprite() : addLine();
                    break;
                case 15:
                    main->transform()->localPosition += Vector3(uni(-0.3f, 0.3f), uni(-0.3f, 0.3f), 0);
                    if (pick(4) == 0)
                        main->scissorRect = pick(3)
                                                ? Rect{uni(0, 0.3f), uni(0, 0.3f), uni(0.4f, 1), uni(0.4f, 1)}
                                                : Rect{0, 0, 1, 1};
                    break;
                case 16:
                    (pick(2) ? main : inset)->orthographicSize = uni(2.5f, 6);
                    break;
                case 17:
                    textures[1]->SetPixel32(pick(5), pick(7), {uint8_t(pick(256)), 0, 255, 255});
                    textures[1]->Apply();
                    break;
                case 18:
                    inset->clearFlags = CameraClearFlags(pick(3));
                    inset->backgroundColor = randomColor();
                    break;
                case 19:
                    panel.dest.x = uni(0, 120);
                    overlay.color = randomColor();
                    break;
                case 20:
                    if (pick(3) == 0)
                        main->pictureCache.enabled = false;
                    else
                        cacheMain();
                    break;
                case 21: // the texture camera shows the main camera's cache, or draws itself
                    toTexture->pictureSource = pick(2) ? main : nullptr;
                    toTexture->orthographicSize = uni(1, 5);
                    toTexture->transform()->localPosition = {uni(-3, 3), uni(-3, 3), -10};
                    break;
                }
            }
        }
        engine.Step(1.0f / 60.0f);
        Image a = damaged.CaptureScreen(), b = full.CaptureScreen();
        ASSERT_EQ(a.Width(), b.Width());
        if (!(a == b)) {
            auto cmp = CompareImages(a, b);
            FAIL() << "frame " << frame << ": " << cmp.Describe();
        }
        EXPECT_EQ(damaged.ReadRenderTexture(*toTexture->targetTexture),
                  full.ReadRenderTexture(*toTexture->targetTexture))
            << "frame " << frame;
        ++compared;
    }
    EXPECT_EQ(compared, 240);
    overlay.DisableDrawing();
    panel.DisableDrawing();
}

TEST(RenderSystem, RandomChangesGivePixelsIdenticalToAFullRedraw) {
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "through a picture cache" : "straight");
        RandomChangesMatchAFullRedraw(cached);
    }
}

TEST(RenderSystem, CamerasDrawInDepthOrderWithViewportsClearFlagsAndCulling) {
    Scene s;
    Camera* back = MakeCamera(5, {1, 0, 0, 1});
    Camera* front = MakeCamera(5, {0, 0, 1, 1}, "Front");
    front->depth = 1;
    front->rect = {0.5f, 0.5f, 0.5f, 0.5f}; // top-right quarter
    s.Step();
    Image f = s.Frame();
    EXPECT_TRUE(Near(At(f, 10, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 150, 10), {0, 0, 255, 255}));

    // Depth-only: the quarter shows what the back camera drew below it.
    front->clearFlags = CameraClearFlags::Depth;
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 150, 10), {255, 0, 0, 255}));

    // A sprite on layer 3 is drawn by the camera whose mask holds layer 3 only.
    auto* sr = MakeSprite(WhiteSquare(10), {2.5f, 2.5f, 0}, {0, 1, 0, 1});
    sr->gameObject()->layer = 3;
    back->cullingMask = ~(1u << 3);
    front->cullingMask = 1u << 3;
    s.Step();
    f = s.Frame();
    // Back camera: 10 px/unit, (2.5, 2.5) -> (105, 25). Front camera: 80x50 viewport, size 5 ->
    // 5 px/unit around (120, 25): (2.5, 2.5) -> (132.5, 12.5).
    EXPECT_TRUE(Near(At(f, 105, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 132, 12), {0, 255, 0, 255}));
    back->cullingMask = LayerMask::Everything;
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 102, 28), {0, 255, 0, 255}));
}

// A scissored camera draws and clears only inside its scissor, at the mapping of its whole
// viewport; moving it redraws the scissor and nothing around it.
TEST(RenderSystem, ScissoredCameraDrawsOnlyInsideItsScissor) {
    Scene s(200, 100); // 10 pixels per unit
    Camera* back = MakeCamera(5, {0, 0, 1, 1}, "Back");
    back->gameObject()->tag = "Untagged";
    back->depth = -1;
    back->cullingMask = 0;
    Camera* cam = MakeCamera(5, {1, 0, 0, 1});
    cam->scissorRect = {0.25f, 0.2f, 0.5f, 0.6f};          // pixels x 50..150, y 20..80 (bottom-left)
    MakeSprite(WhiteSquare(20), {0, 0, 0}, {0, 1, 0, 1});  // 2x2 units at the centre: (90..110, 40..60)
    MakeSprite(WhiteSquare(20), {-8, 3, 0}, {0, 1, 0, 1}); // outside the scissor
    s.Step();
    Image f = s.Frame();
    EXPECT_TRUE(Near(At(f, 100, 50), {0, 255, 0, 255})) << "drawn where the whole view puts it";
    EXPECT_TRUE(Near(At(f, 60, 25), {255, 0, 0, 255})) << "cleared inside";
    EXPECT_TRUE(Near(At(f, 20, 20), {0, 0, 255, 255})) << "neither drawn nor cleared outside";
    EXPECT_TRUE(Near(At(f, 160, 50), {0, 0, 255, 255}));

    cam->transform()->localPosition = {1, 0, -10};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().dirtyPixels, 100 * 60);
    f = s.Frame();
    EXPECT_TRUE(Near(At(f, 85, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(f, 105, 50), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 20, 20), {0, 0, 255, 255}));

    cam->scissorRect = {0, 0, 1, 1}; // the whole view again: the second square at (0..20, 10..30)
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 10, 20), {0, 255, 0, 255}));
}

TEST(RenderSystem, CameraRendersIntoATextureThatAnOverlayShows) {
    Scene s;
    MakeCamera(5, {0, 0, 0, 1})->cullingMask = ~(1u << 2);
    Camera* cam = MakeCamera(5, {1, 1, 1, 1}, "Magnifier");
    cam->gameObject()->tag = "Untagged";
    cam->targetTexture = RenderTexture::Create(40, 40);
    cam->cullingMask = 1u << 2;
    auto* sr = MakeSprite(WhiteSquare(10), {0, 0, 0}, {1, 0, 0, 1});
    sr->gameObject()->layer = 2; // only in the texture
    s.Step();
    Image screen = s.Frame();
    EXPECT_TRUE(Near(At(screen, 80, 50), {0, 0, 0, 255})); // not on screen
    Image rt = s.renderer->ReadRenderTexture(*cam->targetTexture);
    ASSERT_EQ(rt.Width(), 40);
    // 40 pixels for 10 units: the 1-unit sprite covers 4x4 pixels at the centre.
    EXPECT_TRUE(Near(At(rt, 20, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(rt, 2, 2), {255, 255, 255, 255}));

    QuadSource show;
    show.texture = cam->targetTexture;
    show.dest = {100, 10, 40, 40};
    show.EnableDrawing();
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 120, 30), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(s.Frame(), 102, 12), {255, 255, 255, 255}));
    // The camera's picture changes: the overlay follows in the same frame.
    sr->color = {0, 0, 1, 1};
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 120, 30), {0, 0, 255, 255}));
    show.DisableDrawing();
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 120, 30), {0, 0, 0, 255}));
}

TEST(RenderSystem, OverlaySourcesDrawAboveCamerasClippedAndInOrder) {
    Scene s;
    MakeCamera(5, {0, 0, 0, 1});
    MakeSprite(WhiteSquare(10), {0, 0, 0}, {1, 1, 1, 1}, 1000);
    QuadSource low, high;
    low.dest = {60, 30, 40, 40};
    low.color = {1, 0, 0, 1};
    low.order = 1;
    high.dest = {80, 30, 40, 40};
    high.color = {0, 1, 0, 1};
    high.clipped = true;
    high.clip = {0, 0, 90, 100};
    high.order = 0; // registered later but lower order: drawn first
    low.EnableDrawing();
    high.EnableDrawing();
    s.Step();
    Image f = s.Frame();
    EXPECT_TRUE(Near(At(f, 80, 50), {255, 0, 0, 255})); // over the sprite, over `high`
    EXPECT_TRUE(Near(At(f, 105, 50), {0, 0, 0, 255}));  // `high` is clipped at x = 90
    high.order = 2;
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 85, 50), {0, 255, 0, 255}));
    low.DisableDrawing();
    high.DisableDrawing();
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 70, 50), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {255, 255, 255, 255}));
}

TEST(RenderSystem, TexturePixelsShowAfterApplyAndDestroyedRenderersVanish) {
    Scene s;
    MakeCamera(5, {0, 0, 0, 1});
    auto tex = SolidTexture(10, 10, {255, 255, 255, 255});
    auto* sr = MakeSprite(tex, {0, 0, 0}, Color::white());
    s.Step();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            tex->SetPixel32(x, y, {0, 255, 0, 255});
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {255, 255, 255, 255})) << "not applied yet";
    tex->Apply();
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {0, 255, 0, 255}));
    Destroy(sr->gameObject());
    s.Step(); // destroyed at the end of this frame
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {0, 0, 0, 255}));
}

TEST(RenderSystem, WithoutACameraTheScreenIsBlackAndCaptureIsUpright) {
    Scene s;
    s.Step();
    Image f = s.Frame();
    ASSERT_EQ(f.Width(), 160);
    EXPECT_EQ(At(f, 5, 5), (Color32{0, 0, 0, 255}));
    MakeCamera(5, {0, 0, 0, 1});
    MakeSprite(WhiteSquare(10), {-7, 4, 0}, {1, 1, 1, 1}); // top-left of the world
    s.Step();
    f = s.Frame();
    EXPECT_EQ(At(f, 10, 10), (Color32{255, 255, 255, 255})); // row 0 is the top row
    EXPECT_EQ(At(f, 10, 89), (Color32{0, 0, 0, 255}));
}

// A camera with a picture cache: panning and zooming redraw the view by one copy whatever has been
// drawn, the picture lands where the camera puts it, a growing stroke redraws only its end (in
// the cache and on screen), and a second camera drawing into a texture (a magnifier) still sees
// the scene.
TEST(RenderSystem, PictureCacheShowsTheSceneThroughOneCopy) {
    Scene s(200, 100); // 10 pixels per unit
    Camera* cam = MakeCamera(5, {0, 0, 0, 1});
    cam->pictureCache.enabled = true;
    cam->pictureCache.worldRect = {-10, -5, 20, 10};
    cam->pictureCache.pixelsPerUnit = 25;
    MakeSprite(WhiteSquare(20), {3, 2, 0}, {1, 0, 0, 1}); // 2x2 units around (3, 2)
    std::vector<Vector3> pts;
    for (int i = 0; i < 40; ++i)
        pts.push_back({-8.0f + i * 0.2f, -2.0f + std::sin(i * 0.3f), 0});
    for (int k = 0; k < 30; ++k)
        MakeLine(pts, 0.2f, {0, 0.5f, 1, 1}, 2, k);
    Camera* lens = MakeCamera(1, {1, 1, 1, 1}, "Lens");
    lens->gameObject()->tag = "Untagged";
    lens->transform()->localPosition = {3, 2, -10};
    lens->targetTexture = RenderTexture::Create(40, 40);
    s.Step();
    Image f = s.Frame();
    EXPECT_TRUE(Near(At(f, 130, 30), {255, 0, 0, 255}, 2)); // (3, 2) -> pixel (130, 30)
    EXPECT_TRUE(Near(At(s.renderer->ReadRenderTexture(*lens->targetTexture), 20, 20), {255, 0, 0, 255}, 2));

    cam->transform()->localPosition = {1, 0, -10}; // the sprite moves 10 px left on screen
    s.Step();
    const auto& st = s.renderer->LastFrameStats();
    EXPECT_EQ(st.piecesDrawn, 1) << "one scaled copy";
    EXPECT_EQ(st.dirtyPixels, 200 * 100);
    f = s.Frame();
    EXPECT_TRUE(Near(At(f, 120, 30), {255, 0, 0, 255}, 2));
    EXPECT_TRUE(Near(At(f, 150, 30), {0, 0, 0, 255}, 2));

    cam->orthographicSize = 2.5f; // 2x: 20 px per unit around (1, 0); the sprite centre at (140, 0)
    s.Step();                     // the sharper level's tiles under the view are made
    EXPECT_TRUE(Near(At(s.Frame(), 140, 15), {255, 0, 0, 255}, 2));
    cam->orthographicSize = 2.4f;
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().piecesDrawn, 1) << "zooming over made tiles: one copy";

    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().dirtyRects, 0) << "idle";
    LineRenderer* grow = MakeLine({{-1, -1, 0}, {-0.8f, -1, 0}}, 0.2f, {1, 1, 0, 1}, 2, 100);
    s.Step();
    for (int i = 0; i < 5; ++i) {
        grow->AddPosition({-0.8f + 0.1f * float(i + 1), -1, 0});
        s.Step();
        EXPECT_LT(s.renderer->LastFrameStats().dirtyPixels, 200 * 100 / 10) << "point " << i;
    }
}

// The cache's levels are tiled and made only where a view looks: the usual zoom makes its own
// level alone, zooming in makes the sharper level's tiles under the view, a change outside the
// view drops tiles instead of redrawing them, and tiles not shown are let go beyond the budget.
// Zoomed out again, the screen is what it was, pixel for pixel.
TEST(RenderSystem, PictureCacheMakesOnlyTheTilesAViewShows) {
    Scene s(200, 100); // 10 pixels per unit
    Camera* cam = MakeCamera(5, {0, 0, 0, 1});
    cam->pictureCache.enabled = true;
    cam->pictureCache.worldRect = {-10, -5, 20, 10};
    cam->pictureCache.pixelsPerUnit = 40;      // 800 x 400: 4 x 2 tiles
    cam->pictureCache.smallPixelsPerUnit = 10; // the usual zoom: 200 x 100, one tile
    cam->pictureCache.budgetMiB = 0;           // only the tiles shown are kept
    auto* page = MakeSprite(SolidTexture(200, 100, {255, 255, 255, 255}), {0, 0, 0}, {1, 1, 1, 1}, 0);
    MakeLine({{-9, -4, 0}, {9, 4, 0}}, 0.3f, {0, 0.4f, 1, 1}, 2, 1);
    const int64_t tile = 260 * 260 * 4, usualLevel = 200 * 100 * 4;
    s.Step();
    Image usual = s.Frame();
    EXPECT_EQ(s.renderer->LastFrameStats().cacheBytes, usualLevel) << "the usual level alone";
    EXPECT_EQ(s.renderer->LastFrameStats().dirtyPixels, 2 * 200 * 100) << "its tile, then the screen";

    cam->orthographicSize = 1.25f; // 4x over (0, 0): the sharpest level's middle, 200 x 100 pixels
    s.Step();
    const int64_t zoomed = s.renderer->LastFrameStats().cacheBytes;
    EXPECT_GE(zoomed, 256 * 256 * 4);
    EXPECT_LE(zoomed, 4 * tile) << "tiles under the view only";

    page->color = {1, 0.9f, 0.8f, 1}; // changes the whole picture
    s.Step();
    EXPECT_LE(s.renderer->LastFrameStats().dirtyPixels, zoomed / 4 + 200 * 100)
        << "the tiles shown and the screen, not the level";

    page->color = {1, 1, 1, 1};
    cam->orthographicSize = 5;
    s.Step();
    EXPECT_EQ(s.Frame(), usual);
    EXPECT_EQ(s.renderer->LastFrameStats().cacheBytes, usualLevel) << "the zoomed tiles let go";
}

// On a 200 x 100 screen (10 pixels per unit): a camera with a picture cache (its sharp level at
// 40 pixels per unit) over a red square 2 x 2 units around (3, 2), and a magnifier over the square
// showing that cache, at 20 pixels per unit into a 40 x 40 texture.
struct MagnifierScene {
    Camera* cam = MakeCamera(5, {0, 0, 0, 1});
    Camera* lens = nullptr;
    MagnifierScene() {
        cam->pictureCache.enabled = true;
        cam->pictureCache.worldRect = {-10, -5, 20, 10};
        cam->pictureCache.pixelsPerUnit = 40;
        cam->pictureCache.smallPixelsPerUnit = 10;
        MakeSprite(WhiteSquare(20), {3, 2, 0}, {1, 0, 0, 1});
        lens = MakeCamera(1, {1, 1, 1, 1}, "Lens");
        lens->gameObject()->tag = "Untagged";
        lens->transform()->localPosition = {3, 2, -10};
        lens->targetTexture = RenderTexture::Create(40, 40);
        lens->pictureSource = cam;
    }
};

// A camera showing another camera's picture cache (a magnifier): it shows what the source
// composed, moving it costs one copy, a stroke growing under it reaches it, and without the
// source's cache it draws the scene itself again.
TEST(RenderSystem, PictureSourceShowsAnotherCamerasCache) {
    Scene s(200, 100);
    MagnifierScene m;
    Camera *cam = m.cam, *lens = m.lens;
    s.Step();
    auto lensAt = [&](int x, int y) { return At(s.renderer->ReadRenderTexture(*lens->targetTexture), x, y); };
    EXPECT_TRUE(Near(lensAt(20, 20), {255, 0, 0, 255}, 2));

    lens->transform()->localPosition = {2.5f, 2, -10};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().piecesDrawn, 1) << "one copy, no scene pieces";
    EXPECT_TRUE(Near(lensAt(4, 20), {0, 0, 0, 255}, 2)) << "the source's clear, at (1.7, 2)";

    MakeLine({{2.2f, 1.5f, 0}, {2.4f, 1.5f, 0}}, 0.2f, {1, 1, 0, 1}, 2, 5);
    s.Step();
    EXPECT_TRUE(Near(lensAt(16, 30), {255, 255, 0, 255}, 8)) << "the stroke at (2.3, 1.5)";
    EXPECT_LT(s.renderer->LastFrameStats().dirtyPixels, 200 * 100 / 4);

    cam->pictureCache.enabled = false;
    s.Step();
    EXPECT_TRUE(Near(lensAt(20, 20), {255, 0, 0, 255}, 2));
    EXPECT_TRUE(Near(lensAt(4, 20), {255, 255, 255, 255}, 2)) << "its own clear: it draws itself";
}

// A magnifier hidden for long and shown again (its level of the source's cache unused meanwhile):
// the level kept its pieces and tiles, so the first frame redraws only what changed meanwhile (a
// stroke drawn under the hidden lens), not the tiles under the view, and shows what a full redraw
// does.
TEST(RenderSystem, APictureSourceShownAgainAfterLongRedrawsOnlyWhatChanged) {
    Twins t(200, 100);
    MagnifierScene m;
    Camera* lens = m.lens;
    auto sameLens = [&] {
        return t.damaged->ReadRenderTexture(*lens->targetTexture) ==
               t.full->ReadRenderTexture(*lens->targetTexture);
    };
    EXPECT_EQ(t.StepAndCompare(), "");
    EXPECT_TRUE(sameLens());

    lens->SetEnabled(false);
    MakeLine({{2.2f, 1.5f, 0}, {2.6f, 1.5f, 0}}, 0.2f, {1, 1, 0, 1}, 2, 5);
    for (int i = 0; i < 400; ++i) // frames drawn, far longer than a level is kept up to date unused
        EXPECT_EQ(t.StepAndCompare(), "") << "frame " << i;

    lens->SetEnabled(true);
    EXPECT_EQ(t.StepAndCompare(), "");
    EXPECT_TRUE(sameLens());
    EXPECT_TRUE(Near(At(t.damaged->ReadRenderTexture(*lens->targetTexture), 12, 30), {255, 255, 0, 255}, 8))
        << "the stroke drawn meanwhile, at (2.4, 1.5)";
    EXPECT_LT(t.damaged->LastFrameStats().dirtyPixels, 40 * 40 + 100 * 100)
        << "the lens and the stroke's box, not the level's tiles under the lens";
}

// A stroke drawn over many others through a picture cache: the tiles keep what lies below it, so
// a frame draws the stroke's end (and now and then what lies below a cell it reaches), not every
// stroke under it. Whatever changes below or above it meanwhile, the frame equals a full redraw.
TEST(RenderSystem, AStrokeDrawnOverOthersCostsItselfAndMatchesAFullRedraw) {
    Twins t(240, 150); // 15 pixels per unit
    Camera* main = MakeCamera(5, {1, 1, 1, 1});
    main->pictureCache.enabled = true;
    main->pictureCache.worldRect = {-8, -5, 16, 10};
    main->pictureCache.pixelsPerUnit = 37.5f; // the screen shows the sharper level at half size
    main->pictureCache.smallPixelsPerUnit = 15;
    auto pathAt = [](int i) {
        return Vector3(-7.0f + 0.1f * float(i), 2.5f * std::sin(0.05f * float(i)), 0);
    };
    std::vector<Vector3> path;
    for (int i = 0; i < 140; ++i)
        path.push_back(pathAt(i));
    auto crayon = Material::Create(Shader::Find("Sprites/Default"));
    crayon->mainTexture = WhiteSquare(8, 2);
    // Strokes along the same path: one colour (drawn from their outline) and textured in turn.
    std::vector<Ref<LineRenderer>> under;
    for (int k = 0; k < 30; ++k) {
        LineRenderer* lr =
            MakeLine(path, 0.5f, {0.1f * float(k % 10), 0.5f, 1 - 0.03f * float(k), 0.8f}, 2, k);
        if (k % 2) lr->material = crayon;
        under.push_back(lr);
    }
    SpriteRenderer* sticker = MakeSprite(WhiteSquare(12), pathAt(30), {0, 0.6f, 0, 0.5f}, 500);
    LineRenderer* stroke = MakeLine({pathAt(0), pathAt(1)}, 0.35f, {1, 0, 0, 0.7f}, 2, 100);
    stroke->material = crayon;
    std::string diff = t.StepAndCompare();
    ASSERT_TRUE(diff.empty()) << diff;

    auto grow = [&](LineRenderer* lr, int from, int to, int countFrom) {
        int64_t pieces = 0;
        for (int i = from; i < to; ++i) {
            lr->AddPosition(pathAt(i));
            switch (lr == stroke ? i : 0) {
            case 60:
                under[3]->colorGradient = Gradient::Solid({0, 0, 0, 1});
                break; // below, in view
            case 70:
                DestroyImmediate(under[4]->gameObject());
                break;
            case 80:
                sticker->transform()->localPosition = pathAt(85);
                break; // above
            case 90:
                MakeLine({pathAt(88), pathAt(95)}, 0.3f, {1, 1, 0, 1}, 0, 50);
                break; // a new one below
            case 100:
                stroke->material = nullptr;
                break; // now drawn from its outline
            case 110:
                under[7]->sortingOrder = 200;
                break; // moves above the stroke
            }
            std::string d = t.StepAndCompare();
            EXPECT_TRUE(d.empty()) << "order " << lr->sortingOrder << ", point " << i << ": " << d;
            if (i >= countFrom) pieces += t.damaged->LastFrameStats().piecesDrawn;
        }
        return pieces;
    };
    // Redrawing the strokes under the end would draw 30 pieces or more every frame.
    const int64_t first = grow(stroke, 2, 60, 10);
    EXPECT_LT(double(first) / 50, 12.0);
    // The next stroke along the same path, above the first: what lies below it is the first one's
    // picture with the first added, not drawn again cell by cell.
    LineRenderer* next = MakeLine({pathAt(0), pathAt(1)}, 0.35f, {0, 0, 1, 0.7f}, 2, 101);
    next->material = crayon;
    EXPECT_LT(grow(next, 2, 60, 10), first * 3 / 4);
    // The first goes on while things change below and above it.
    grow(stroke, 60, 130, 130);
}

// A sprite's detail is drawn only by a view that would magnify the sprite: the usual view keeps
// its pixels (and is not redrawn when the detail comes or goes), a closer one shows the detail.
TEST(RenderSystem, ADetailSpriteIsDrawnOnlyWhereTheSpriteWouldBeMagnified) {
    Scene s;                     // 160 x 100
    Camera* cam = MakeCamera(5); // 10 pixels per unit: the sprite's own size
    auto* sr = MakeSprite(SolidTexture(20, 20, {255, 0, 0, 255}), {0, 0, 0}, Color::white(), 0, 10);
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {255, 0, 0, 255}));
    sr->detailSprite = Sprite::Create(SolidTexture(80, 80, {0, 0, 255, 255}), {0.5f, 0.5f}, 40);
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {255, 0, 0, 255})) << "not magnified: the sprite";
    EXPECT_EQ(s.renderer->LastFrameStats().dirtyPixels, 0) << "the usual view is not redrawn";
    cam->orthographicSize = 2; // 25 pixels per unit
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {0, 0, 255, 255})) << "magnified: the detail";
    EXPECT_TRUE(Near(At(s.Frame(), 80 + 24, 50), {0, 0, 255, 255})) << "over the same world rect";
    EXPECT_TRUE(Near(At(s.Frame(), 80 + 26, 50), {0, 0, 0, 255}));
    sr->detailSprite = nullptr;
    s.Step();
    EXPECT_TRUE(Near(At(s.Frame(), 80, 50), {255, 0, 0, 255}));
}

// Textured rectangles among a source's items are drawn a row at a time, each where it is: the
// second of two lands by its own corners, not the first's.
TEST(RenderSystem, EachTexturedRectOfASourceLandsByItsOwnCorners) {
    class TwoQuads : public DrawSource {
      public:
        std::shared_ptr<Texture> red = SolidTexture(4, 4, {255, 0, 0, 255});
        std::shared_ptr<Texture> blue = SolidTexture(4, 4, {0, 0, 255, 255});
        DrawSpace drawSpace() const override { return DrawSpace::Overlay; }
        void CollectDrawItems(DrawContext& ctx) override {
            DrawItemState st;
            st.texture = red.get();
            st.key = 1;
            ctx.AddQuad({10, 10, 20, 20}, {0, 0, 1, 1}, Color::white(), st);
            st.texture = blue.get();
            st.key = 2;
            ctx.AddQuad({100, 60, 30, 20}, {0, 0, 1, 1}, Color::white(), st);
        }
    };
    Scene s;
    MakeCamera(5);
    TwoQuads quads;
    quads.EnableDrawing();
    s.Step();
    const Image f = s.Frame();
    EXPECT_TRUE(Near(At(f, 15, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 115, 70), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(At(f, 131, 70), {0, 0, 0, 255}));
    quads.DisableDrawing();
}
