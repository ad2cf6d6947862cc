/*
 * Writes a small SVG to a temporary folder, loads it through PictureObjects and checks the scene
 * objects that come out. Most checks compare them with an SvgPicture read straight from the same
 * file, so expected images and placements need no hand-written copies. Hits are tested by point
 * queries against the live physics world, which ties sprite placement, mask transparency and
 * sorting order together. Each test gets a fresh Runtime and a freshly written file from the
 * fixture, so moving, reordering or instantiating objects in one test does not reach the next.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/SpriteMaskCollider2D.h"
#include "engine/render/PictureObjects.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

using namespace Korvane::Engine;
namespace fs = std::filesystem;

namespace {

// 64 x 48: sky and ground side by side in height, a sun over the sky, the outline on top. The
// Parts group is shifted by a transform so placements are not all at the origin.
constexpr const char* kPictureSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">
  <g id="Parts" transform="translate(2,1)">
    <rect id="sky" x="0" y="0" width="60" height="24" fill="#fff"/>
    <rect id="ground" x="0" y="24" width="60" height="22" fill="#fff"/>
    <circle id="sun" cx="45" cy="12" r="8" fill="#fff"/>
  </g>
  <g id="Lines" fill="none" stroke="#000" stroke-width="2">
    <rect x="2" y="1" width="60" height="46"/>
    <line x1="2" y1="25" x2="62" y2="25"/>
    <circle cx="47" cy="13" r="8"/>
  </g>
</svg>)svg";

fs::path WriteFile(const std::string& name, const std::string& text) {
    // One folder per process: ctest runs the tests in parallel processes.
    fs::path dir = fs::temp_directory_path() / ("crellune-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path path = dir / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so a load right after the return reads the full text.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

class PictureObjectsTest : public ::testing::Test {
protected:
    // Must stay declared before the engine, which is given its address: members are built in this
    // order and destroyed in reverse, so the input outlives the engine.
    ScriptedInput input;
    Runtime engine{&input};
    const fs::path path = WriteFile("crellune-picture-small.svg", kPictureSvg);

    // A ray of zero direction serves as a point query. A miss gives "-" rather than an empty
    // string, so hits and misses compare as plain names.
    static std::string HitName(Vector2 p) {
        RaycastHit2D hit = Physics2D::Raycast(p, Vector2::zero());
        return hit ? hit.collider->gameObject()->name : "-";
    }
    // Centre of raster pixel (X, Y) in world units for a picture at the world origin.
    static Vector2 PixelCentre(const SvgPicture& pic, float ppu, int x, int y) {
        // Raster rows run downwards and world y upwards, hence the swapped signs. For the 64 x 48
        // picture at 10 pixels per unit, pixel (47, 13) gives ((47.5 - 32) / 10, (24 - 13.5) / 10)
        // = (1.55, 1.05).
        return {(x + 0.5f - pic.width * 0.5f) / ppu, (pic.height * 0.5f - y - 0.5f) / ppu};
    }
};

} // namespace

TEST_F(PictureObjectsTest, EveryPartBecomesATintableSpriteWithAMaskUnderTheOutline) {
    PictureObjectSettings settings;
    settings.pixelsPerUnit = 10;
    settings.partsSortingOrder = 3;
    settings.outlineSortingOrder = 77;
    GameObject* root = PictureObjects::Load(path.string(), settings);
    ASSERT_NE(root, nullptr);
    // With no name in the settings, the root takes the file's name without its extension.
    EXPECT_EQ(root->name, "crellune-picture-small");
    SvgPicture reference = SvgPicture::Load(path.string());
    ASSERT_TRUE(reference.ok);
    ASSERT_EQ(reference.parts.size(), 3u);

    Transform* parts = root->transform()->Find("Parts");
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->childCount(), 3);
    // Children are expected in the order of the reference parts, which point queries rely on when
    // sprites share a sorting order.
    for (int i = 0; i < 3; ++i) {
        const SvgPart& expected = reference.parts[size_t(i)];
        GameObject* part = parts->GetChild(i)->gameObject();
        EXPECT_EQ(part->name, expected.id);
        auto* r = part->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(r && r->sprite) << expected.id;
        EXPECT_EQ(r->sprite->texture()->image(), expected.image) << expected.id;
        EXPECT_EQ(r->color, Color::white());
        EXPECT_EQ(r->sortingOrder, 3);
        EXPECT_FLOAT_EQ(r->sprite->size().x, expected.placement.width / 10.0f);
        EXPECT_NE(part->GetComponent<SpriteMaskCollider2D>(), nullptr);
    }
    GameObject* outline = root->transform()->Find("Outline")->gameObject();
    auto* o = outline->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(o && o->sprite);
    EXPECT_EQ(o->sortingOrder, 77);
    EXPECT_EQ(o->sprite->texture()->image(), reference.outline);
    EXPECT_EQ(o->sprite->size(), Vector2(6.4f, 4.8f));
    EXPECT_EQ(outline->GetComponent<Collider2D>(), nullptr) << "the outline must not catch taps";
}

TEST_F(PictureObjectsTest, PartPixelsLandWhereTheyLieInTheFullRaster) {
    PictureObjectSettings settings;
    settings.worldHeight = 4.8f;
    settings.rasterScale = 2; // 128 x 96 raster, so 20 pixels per unit
    GameObject* root = PictureObjects::Load(path.string(), settings);
    ASSERT_NE(root, nullptr);
    // Loaded at the same raster scale as the objects; at another scale the placements below would
    // be in different pixels.
    SvgPicture pic = SvgPicture::Load(path.string(), 2);
    const float ppu = PictureObjects::PixelsPerUnit(pic, settings);
    ASSERT_FLOAT_EQ(ppu, 20);
    auto* outline = root->transform()->Find("Outline")->gameObject()->GetComponent<SpriteRenderer>();

    int checked = 0;
    for (const SvgPart& part : pic.parts) {
        auto* r = root->transform()->Find("Parts/" + part.id)->gameObject()->GetComponent<SpriteRenderer>();
        for (int j = 0; j < part.image.Height(); ++j)
            for (int i = 0; i < part.image.Width(); ++i) {
                // The placement is the part image's top left corner in the full raster, so adding
                // it turns a pixel of the part into a pixel of the picture.
                const int X = part.placement.x + i, Y = part.placement.y + j;
                Vector2 world = PixelCentre(pic, ppu, X, Y);
                Vector2 inPart, inOutline;
                ASSERT_TRUE(r->WorldToTexturePixel(world, inPart)) << part.id << " " << i << "," << j;
                ASSERT_TRUE(outline->WorldToTexturePixel(world, inOutline));
                // One world point must hit the centre of the matching pixel in both textures; the
                // tolerance is small enough that even a half-pixel shift fails.
                ASSERT_NEAR(inPart.x, i + 0.5f, 1e-3f) << part.id;
                ASSERT_NEAR(inPart.y, j + 0.5f, 1e-3f) << part.id;
                ASSERT_NEAR(inOutline.x, X + 0.5f, 1e-3f);
                ASSERT_NEAR(inOutline.y, Y + 0.5f, 1e-3f);
                ++checked;
            }
    }
    // Guards against loops that pass by checking nothing: the sky alone has about 120 x 48 = 5760
    // pixels at this scale.
    EXPECT_GT(checked, 5000);
}

TEST_F(PictureObjectsTest, PointQueryFindsThePartUnderThePointAndTheTopmostWhereTheyOverlap) {
    PictureObjectSettings settings;
    settings.pixelsPerUnit = 10;
    GameObject* root = PictureObjects::Load(path.string(), settings);
    ASSERT_NE(root, nullptr);
    // Sun centre at raster (47, 13), sky-only at (10, 10), ground at (30, 40).
    const Vector2 sun{1.5f, 1.1f}, sky{-2.15f, 1.35f}, ground{-0.15f, -1.65f};
    // Raster point (39.5, 5.5) is 7.5 pixels from the sun's centre on both axes, about 10.6 away,
    // so it is beyond the radius of 8 yet within the bounding square.
    const Vector2 sunBoxCorner{(39.5f - 32) / 10, (24 - 5.5f) / 10}; // inside the sun's rect, off its disc
    EXPECT_EQ(HitName(sun), "sun") << "the later part is on top of the sky";
    EXPECT_EQ(HitName(sky), "sky");
    EXPECT_EQ(HitName(ground), "ground");
    EXPECT_EQ(HitName(sunBoxCorner), "sky") << "a transparent pixel of the sun lets the sky be hit";
    EXPECT_EQ(HitName({3.3f, 0}), "-") << "outside the picture";

    // A fill lifts the sky above the sun.
    root->transform()->Find("Parts/sky")->gameObject()->GetComponent<SpriteRenderer>()->sortingOrder = 5;
    // Sorting order outranks part order, and the query sees the change without a reload.
    EXPECT_EQ(HitName(sun), "sky");

    // The picture moved and scaled as a whole.
    root->transform()->localPosition = {10, 5, 0};
    root->transform()->localScale = {2, 2, 1};
    // The point scales with the picture before it is moved: (10, 5) + (-0.3, -3.3) = (9.7, 1.7).
    // The picture now starts at x = 10 - 6.4 = 3.6, so the old ground point finds nothing.
    EXPECT_EQ(HitName(Vector2(10, 5) + ground * 2), "ground");
    EXPECT_EQ(HitName(ground), "-");
}

TEST_F(PictureObjectsTest, TemplatesAreCopiedIntoLivePictures) {
    PictureObjectSettings settings;
    settings.pixelsPerUnit = 10;
    settings.asTemplate = true;
    settings.name = "House";
    GameObject* tmpl = PictureObjects::Load(path.string(), settings);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_TRUE(tmpl->IsTemplate());
    EXPECT_EQ(GameObject::Find("sun"), nullptr);
    EXPECT_EQ(HitName({1.5f, 1.1f}), "-") << "templates are never hit";

    GameObject* live = Instantiate(tmpl);
    RaycastHit2D hit = Physics2D::Raycast({1.5f, 1.1f}, Vector2::zero());
    ASSERT_TRUE(hit);
    // The name alone could not tell the copy from its template; the parent chain shows that the
    // hit belongs to the live instance.
    EXPECT_TRUE(hit.transform()->IsChildOf(live->transform()));
    EXPECT_EQ(hit.transform()->gameObject()->name, "sun");
}

TEST_F(PictureObjectsTest, BrokenOrMissingFileLogsOneErrorAndOthersStillLoad) {
    const fs::path broken = WriteFile("crellune-picture-broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"Parts\">");
    // Well-formed SVG, unlike the one above, but without a Parts group, so it fails for its
    // content and not its syntax.
    const fs::path noParts = WriteFile("crellune-picture-noparts.svg",
                                       R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8"/></svg>)");
    const std::string missing = (fs::temp_directory_path() / "crellune-picture-missing.svg").string();
    for (const std::string& bad : {missing, broken.string(), noParts.string()}) {
        // A new capture for each file keeps the count of one line per failure.
        LogCapture log;
        EXPECT_EQ(PictureObjects::Load(bad), nullptr) << bad;
        ASSERT_EQ(log.Lines().size(), 1u) << bad;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("\"" + bad + "\""), std::string::npos) << log.Lines()[0].text;
    }
    LogCapture log;
    EXPECT_NE(PictureObjects::Load(path.string()), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}
