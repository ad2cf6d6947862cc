/*
 * Places colliders on scene objects and asks which of them lies under a point. The queries read
 * transforms, sprites, sorting and active state as they are at the call, so most checks change a
 * property and ask again without stepping the engine. Shapes and masks are tested first, then the
 * order among overlapping colliders, then which colliders take part at all. Most answers are
 * compared by object name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/physics2d/AlphaMaskCollider2D.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/SpriteMaskCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

using namespace Korvane::Engine;

namespace {

class Physics2DTest : public ::testing::Test {
  protected:
    ScriptedInput input;
    Runtime engine{&input};
    // Sorting layers are global, so the layer added by the ordering test would otherwise remain
    // for later tests.
    void TearDown() override { SortingLayer::ResetForTests(); }

    // Creates an object with one component and returns the component; the object is reached
    // through it. With a parent, the position is local to that parent.
    template <class C> C* Make(const std::string& name, Vector3 position = {}, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->localPosition = position;
        return o->AddComponent<C>();
    }
    // Names the topmost collider at a point, or gives "-" when there is none. The zero direction
    // is what makes the ray a point query.
    static std::string HitName(Vector2 p, uint32_t mask = Physics2D::DefaultRaycastLayers) {
        RaycastHit2D hit =
            Physics2D::Raycast(p, Vector2::zero(), std::numeric_limits<float>::infinity(), mask);
        return hit ? hit.collider->gameObject()->name : "-";
    }
};

// 4x2 texture: left half opaque (alpha 255 / 128), right half below the threshold (127 / 0).
std::shared_ptr<Sprite> MaskSprite() {
    // Starts fully transparent, so the pixels not set below, (3,0), (2,1) and (3,1), keep alpha 0.
    // Row 0 is the top row.
    Image img(4, 2, Color32{255, 255, 255, 0});
    img.SetPixel(0, 0, {255, 255, 255, 255});
    img.SetPixel(1, 0, {255, 255, 255, 128});
    img.SetPixel(0, 1, {255, 255, 255, 255});
    img.SetPixel(1, 1, {255, 255, 255, 255});
    img.SetPixel(2, 0, {255, 255, 255, 127});
    // 1 pixel = 1 world unit; pivot at the centre: the sprite covers x -2..2, y -1..1.
    return Sprite::Create(Texture2D::FromImage(img), {0.5f, 0.5f}, 1.0f);
}

} // namespace

TEST_F(Physics2DTest, ShapesFollowTheirTransforms) {
    auto* box = Make<BoxCollider2D>("box", {10, 0, 0});
    box->size = {2, 1};
    // The turned box spans x 9.5..10.5 and y -1..1, so the cases at 10.45 and 0.95 are just
    // inside, those at 10.6 and 1.05 just outside.
    box->transform()->SetLocalEulerAngles({0, 0, 90}); // now 1 wide, 2 tall

    GameObject* parent = GameObject::Create("parent");
    parent->transform()->localPosition = {0, 10, 0};
    parent->transform()->localScale = {3, 1, 1};
    auto* circle = Make<CircleCollider2D>("circle", {1, 0, 0}, parent->transform());
    circle->radius = 1;
    // The parent's scale stretches only x, giving world bounds x 0..6 and y 9.5..11.5; the test
    // points sit close to these edges.
    circle->offset = {0, 0.5f}; // centre at world (3, 10.5); an ellipse 6 wide, 2 tall

    auto* poly = Make<PolygonCollider2D>("poly", {-10, 0, 0});
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; // an L, concave
    // World is -10 + 2 * local in x and 2 * local in y. The notch case (-7, 3) is local (1.5,
    // 1.5), inside the bounding box but outside the L, so a test of bounds or convex hull would
    // fail here.
    poly->transform()->localScale = {2, 2, 1};

    struct Case {
        Vector2 p;
        const char* hit;
    } cases[] = {
        {{10, 0.95f}, "box"},
        {{10.45f, 0}, "box"},
        {{10.6f, 0}, "-"},
        {{10, 1.05f}, "-"},
        {{3, 10.5f}, "circle"},
        {{5.9f, 10.5f}, "circle"},
        {{3, 11.55f}, "-"},
        {{6.1f, 10.5f}, "-"},
        {{-9.5f, 0.5f}, "poly"},
        {{-7, 1.5f}, "poly"},
        {{-7, 3}, "-"} /* the notch */,
        {{-9.5f, 3.5f}, "poly"},
        {{-6, 2}, "poly"} /* on an edge */,
        {{-5.9f, 1}, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(c.p), c.hit) << c.p.x << "," << c.p.y;

    // Moving the object moves the shape with it.
    box->transform()->localPosition = {20, 0, 0};
    // No Step has run since the move, so a shape cached per frame would still be found at the old
    // place.
    EXPECT_EQ(HitName({10, 0}), "-");
    EXPECT_EQ(HitName({20, 0}), "box");
}

TEST_F(Physics2DTest, AlphaMaskHitsItsPixelsFromTheThresholdUpOverItsArea) {
    // 4 x 2 mask over local x -2..2, y -1..1 (a pixel per unit), row 0 on top; the object is moved
    // and scaled by 2, the shape shifted by its offset.
    auto mask = std::make_shared<AlphaMask>();
    mask->width = 4;
    mask->height = 2;
    // Stored row by row, so the index is row * width + column. The neighbours 128 and 127 pin the
    // threshold: the first hits, the second does not.
    mask->alpha = {255, 128, 127, 0,    // top row
                   255, 255, 0,   255}; // bottom row
    auto* c = Make<AlphaMaskCollider2D>("mask", {10, 0, 0});
    c->transform()->localScale = {2, 2, 1};
    c->offset = {0, 1};
    // Left, bottom, width and height in local units, before the offset is added.
    c->area = {-2, -1, 4, 2};
    c->mask = mask;
    struct Case {
        Vector2 local; // before the offset and the transform
        const char* hit;
    } cases[] = {
        {{-1.5f, 0.5f}, "mask"},       {{-0.5f, 0.5f}, "mask"} /* 128 */,
        {{0.5f, 0.5f}, "-"} /* 127 */, {{1.5f, 0.5f}, "-"},
        {{-1.5f, -0.5f}, "mask"},      {{0.5f, -0.5f}, "-"},
        {{1.5f, -0.5f}, "mask"},       {{2.1f, -0.5f}, "-"} /* off the area */,
        {{-1.5f, 1.1f}, "-"},
    };
    for (const Case& k : cases) {
        // The offset is added before the scale, so it is scaled too. Local (-1.5, 0.5) becomes (10
        // - 3, 2 * 1.5) = (7, 3), over the top left pixel.
        const Vector2 world{10 + 2 * k.local.x, 2 * (k.local.y + 1)};
        EXPECT_EQ(HitName(world), k.hit) << k.local.x << "," << k.local.y;
    }
    c->mask = nullptr;
    // The same point (7, 3) was a hit in the first case, so only the missing mask can explain the
    // miss.
    EXPECT_EQ(HitName({10 - 3, 3}), "-") << "no mask, no shape";
}

TEST_F(Physics2DTest, SpriteMaskHitsPixelsWithAlphaFromTheThresholdUp) {
    auto* renderer = Make<SpriteRenderer>("mask", {0, 0, 0});
    renderer->sprite = MaskSprite();
    // With no sprite of its own, the collider takes the one shown by the renderer on the same
    // object.
    renderer->gameObject()->AddComponent<SpriteMaskCollider2D>();
    struct Case {
        Vector2 p;
        bool hit;
    } cases[] = {
        {{-1.5f, 0.5f}, true},  // pixel (0,0): 255
        {{-0.5f, 0.5f}, true},  // pixel (1,0): 128
        {{0.5f, 0.5f}, false},  // pixel (2,0): 127
        {{1.5f, 0.5f}, false},  // pixel (3,0): 0
        {{-0.5f, -0.5f}, true}, // pixel (1,1)
        {{-2.5f, 0}, false},    // off the sprite
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(c.p) == "mask", c.hit) << c.p.x << "," << c.p.y;

    // The mask follows what is shown: mirrored, and rotated/scaled by the transform.
    renderer->flipX = true;
    // Mirroring moves the opaque half to the right, so both answers swap against the table above.
    EXPECT_EQ(HitName({1.5f, 0.5f}), "mask");
    EXPECT_EQ(HitName({-1.5f, 0.5f}), "-");
    renderer->flipX = false;
    renderer->transform()->localScale = {2, 2, 1};
    renderer->transform()->SetLocalEulerAngles({0, 0, 180});
    // Undoing the half turn and the scale of 2 takes (3, -1) to local (-1.5, 0.5), the opaque
    // corner; (-3, -1) goes to (1.5, 0.5), where alpha is 0.
    EXPECT_EQ(HitName({3, -1}), "mask"); // pixel (0,0) turned to the right
    EXPECT_EQ(HitName({-3, -1}), "-");

    // Its own sprite when it has one (no renderer needed).
    auto* own = Make<SpriteMaskCollider2D>("own", {0, 20, 0});
    own->sprite = MaskSprite();
    own->offset = {1, 0};
    EXPECT_EQ(HitName({-0.5f, 20.5f}), "own"); // pixel (0,0) shifted right by one unit
    // Less the offset and the object's position this is local (0.5, 0.5), the pixel with alpha
    // 127.
    EXPECT_EQ(HitName({1.5f, 20.5f}), "-");
}

TEST_F(Physics2DTest, FirstIsTheTopmostByTheRendererOnTheSameObject) {
    int top = SortingLayer::Add("Top");
    // Order and layer have no effect without a renderer. All boxes share one place and size, so
    // only sorting can decide between them.
    auto box = [&](const std::string& name, bool withRenderer, int order, int layer) {
        GameObject* o = GameObject::Create(name);
        if (withRenderer) {
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sortingOrder = order;
            r->sortingLayerID = layer;
        }
        o->AddComponent<BoxCollider2D>()->size = {4, 4};
        return o;
    };
    box("bare-early", false, 0, 0);
    box("high-order", true, 50, 0);
    box("top-layer", true, -5, top);
    box("bare-late", false, 0, 0);
    box("tie-early", true, 7, 0);
    box("tie-late", true, 7, 0);

    std::vector<std::string> order;
    for (Collider2D* c : Physics2D::OverlapPointAll({0, 0}))
        order.push_back(c->gameObject()->name);
    // Layer outranks order: -5 on the added layer beats 50 on the default one. Equal orders put
    // the later object first, and the boxes without a renderer come last, again with the later one
    // ahead.
    EXPECT_EQ(order, (std::vector<std::string>{"top-layer", "high-order", "tie-late", "tie-early",
                                               "bare-late", "bare-early"}));
    EXPECT_EQ(HitName({0, 0}), "top-layer");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject()->name, "top-layer");

    // Raising an order changes the answer at once.
    GameObject::Find("tie-early")->GetComponent<SpriteRenderer>()->sortingLayerID = top;
    // Both objects are now on the added layer, where order 0 beats the -5 of "top-layer".
    GameObject::Find("tie-early")->GetComponent<SpriteRenderer>()->sortingOrder = 0;
    EXPECT_EQ(HitName({0, 0}), "tie-early");
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOnLiveActiveObjectsInTheMask) {
    auto* a = Make<BoxCollider2D>("a");
    auto* b = Make<BoxCollider2D>("b");
    auto* c = Make<BoxCollider2D>("c");
    GameObject* tmpl = GameObject::CreateTemplate("template");
    tmpl->AddComponent<BoxCollider2D>();
    // The template was made last and would win by age if it took part, so "c" on top shows that
    // templates are left out.
    EXPECT_EQ(HitName({0, 0}), "c");

    c->SetEnabled(false);
    EXPECT_EQ(HitName({0, 0}), "b");
    b->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({0, 0}), "a");
    a->gameObject()->layer = 2; // "Ignore Raycast": out of the default mask
    EXPECT_EQ(HitName({0, 0}), "-");
    EXPECT_EQ(HitName({0, 0}, Physics2D::AllLayers), "a");
    // This mask selects layer 3 alone, while the object is on layer 2.
    EXPECT_EQ(HitName({0, 0}, 1u << 3), "-");

    // Back on a layer in the default mask, so the miss after the Step is due to the destruction
    // alone; the other colliders are still disabled, inactive or on a template.
    a->gameObject()->layer = 0;
    Destroy(a->gameObject());
    engine.Step(0.016f);
    EXPECT_EQ(HitName({0, 0}), "-");

    c->SetEnabled(true);
    GameObject* copy = Instantiate(c->gameObject());
    EXPECT_EQ(HitName({0, 0}), copy->name) << "a copy is created later, so it is on top";
}

TEST_F(Physics2DTest, RaycastIsAPointQuery) {
    Make<CircleCollider2D>("disc", {1, 1, 0});
    RaycastHit2D hit = Physics2D::Raycast({1.2f, 1.1f}, Vector2::zero());
    ASSERT_TRUE(hit);
    // The hit point is the queried point itself, not a place on the disc's outline.
    EXPECT_EQ(hit.point, Vector2(1.2f, 1.1f));
    EXPECT_EQ(hit.transform()->gameObject()->name, "disc");
    EXPECT_FALSE(Physics2D::Raycast({3, 3}, Vector2::zero()));

    LogCapture log;
    // The point (1, 1) is the disc's centre, yet any direction other than zero gives no hit. Two
    // such calls log a single warning, so the capture has to be in place before the first.
    EXPECT_FALSE(Physics2D::Raycast({1, 1}, {1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({1, 1}, {0, 1}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "only point queries"), 1);
}
