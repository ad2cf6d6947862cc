#include "engine/render/CachedLayer.h"

#include <gtest/gtest.h>

#include "engine/render/ImageCompare.h"
#include "engine/render/RenderTestScene.h"

using namespace Korvane::Engine;
using namespace RenderTest;

namespace {

// A block of two overlapping half-transparent sprites and a line below `root` (10 pixels a unit).
struct Block {
    GameObject* root;
    SpriteRenderer* top;
    explicit Block(Vector3 at) {
        root = GameObject::Create("Block");
        root->transform()->localPosition = at;
        auto square = WhiteSquare(16, 2);
        SpriteRenderer* under = MakeSprite(square, {-0.5f, 0, 0}, {1, 0, 0, 0.8f}, 1);
        top = MakeSprite(square, {0.5f, 0.3f, 0}, {0, 0, 1, 0.6f}, 2);
        LineRenderer* line = MakeLine({{-1.5f, -1, 0}, {1.5f, -1.2f, 0}}, 0.3f, {0, 1, 0, 1}, 2, 3);
        line->useWorldSpace = false; // moves with the block
        for (Component* c :
             {static_cast<Component*>(under), static_cast<Component*>(top), static_cast<Component*>(line)})
            c->transform()->SetParent(root->transform(), false);
    }
};

// The same frame drawn with the layer off: every piece drawn directly.
Image Direct(Scene& s, CachedLayer* layer) {
    layer->SetEnabled(false);
    s.Step();
    Image direct = s.Frame();
    layer->SetEnabled(true);
    s.Step();
    return direct;
}

ImageCompareOptions Close() {
    ImageCompareOptions o;
    o.channelTolerance = 3; // compositing a layer first rounds once more
    return o;
}

} // namespace

// A layer that only moves keeps its picture: no composing, and what shows is what drawing its
// pieces directly at the layer's rounded position shows, wherever it slides (even half out of
// view) and at positions between pixels.
TEST(CachedLayer, SlidingCostsNoComposingAndLooksLikeDrawingDirectly) {
    Scene s;
    ASSERT_TRUE(s.device);
    MakeCamera(5, {0.2f, 0.3f, 0.4f, 1});
    Block block({0, 0, 0});
    auto* layer = block.root->AddComponent<CachedLayer>();
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 1);
    const float positions[] = {1.0f, 2.3f, -3.0f, 6.8f, -7.5f}; // units; 0.03 of a unit = 0.3 pixel
    for (float x : positions) {
        block.root->transform()->localPosition = {x, 0.2f, 0};
        s.Step();
        EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 0) << "moved to " << x;
        const Image layered = s.Frame();
        // Directly drawn at the position the layer rounds to.
        const float rounded = std::round(x * 10) / 10;
        block.root->transform()->localPosition = {rounded, 0.2f, 0};
        const Image direct = Direct(s, layer);
        const ImageCompareResult r = CompareImages(layered, direct, Close());
        EXPECT_TRUE(r.match) << "at " << x << ": " << r.Describe();
        block.root->transform()->localPosition = {x, 0.2f, 0};
    }
}

// Whatever changes inside composes it again; a layer whose pieces are switched off leaves
// nothing behind; switched on again unchanged, its kept picture shows without composing.
TEST(CachedLayer, ChangesInsideComposeAgainAndHiddenPiecesLeaveNothing) {
    Scene s;
    ASSERT_TRUE(s.device);
    MakeCamera(5, {0, 0, 0, 1});
    Block block({0, 0, 0});
    auto* layer = block.root->AddComponent<CachedLayer>();
    s.Step();
    const Image before = s.Frame();

    block.top->color = {1, 1, 0, 1};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 1);
    EXPECT_TRUE(CompareImages(s.Frame(), Direct(s, layer), Close()).match);
    block.top->color = {0, 0, 1, 0.6f};
    block.top->transform()->localPosition = {1.5f, 0.3f, 0}; // a piece moves within the layer
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 1);
    EXPECT_TRUE(CompareImages(s.Frame(), Direct(s, layer), Close()).match);
    block.top->transform()->localPosition = {0.5f, 0.3f, 0};
    s.Step();
    EXPECT_TRUE(CompareImages(s.Frame(), before, Close()).match);

    for (Transform* child : block.root->transform()->Children())
        child->gameObject()->SetActive(false);
    s.Step();
    const Image empty = s.Frame();
    for (int y = 0; y < empty.Height(); ++y)
        for (int x = 0; x < empty.Width(); ++x)
            ASSERT_EQ(At(empty, x, y), (Color32{0, 0, 0, 255})) << x << "," << y;

    for (Transform* child : block.root->transform()->Children())
        child->gameObject()->SetActive(true);
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 0) << "the kept picture is shown";
    EXPECT_TRUE(CompareImages(s.Frame(), before, Close()).match);
}

// Out of view a layer is composed a few pieces a frame; coming into view it is shown whole at once.
TEST(CachedLayer, OutOfViewItComposesInStepsAndShowsWholeWhenItComesIn) {
    Scene s;
    ASSERT_TRUE(s.device);
    MakeCamera(5, {0, 0, 0, 1});
    GameObject* root = GameObject::Create("Strip");
    root->transform()->localPosition = {30, 0, 0}; // well right of the view (8 units wide a side)
    auto big = WhiteSquare(80);
    for (int i = 0; i < 12; ++i) {
        SpriteRenderer* sr = MakeSprite(big, {float(i % 4) * 2 - 3, float(i / 4) * 2 - 2, 0},
                                        {float(i % 3) / 2, 0.5f, 1, 0.7f}, i);
        sr->transform()->SetParent(root->transform(), false);
    }
    auto* layer = root->AddComponent<CachedLayer>();
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 0) << "not all at once";
    int frames = 1;
    while (s.renderer->LastFrameStats().layersComposed == 0 && frames < 100) {
        s.Step();
        ++frames;
    }
    EXPECT_GT(frames, 2);
    EXPECT_LT(frames, 100);
    root->transform()->localPosition = {0, 0, 0};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 0);
    EXPECT_TRUE(CompareImages(s.Frame(), Direct(s, layer), Close()).match);

    // Changed while out of view, then brought in at once: composed whole in that frame.
    root->transform()->localPosition = {30, 0, 0};
    s.Step();
    root->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>()->color = {1, 1, 1, 1};
    s.Step();
    root->transform()->localPosition = {0, 0, 0};
    s.Step();
    EXPECT_EQ(s.renderer->LastFrameStats().layersComposed, 1);
    EXPECT_TRUE(CompareImages(s.Frame(), Direct(s, layer), Close()).match);
}
