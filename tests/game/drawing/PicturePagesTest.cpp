// Colouring pages: the format read from SVG (ColouringPage), its scene objects (PageObjects), the
// lazy rasters (PageRaster) and the authored picture list (PictureList).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/physics2d/AlphaMaskCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/album/PictureList.h"
#include "game/drawing/ColouringPage.h"
#include "game/drawing/PageObjects.h"
#include "game/drawing/PageRaster.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;
namespace fs = std::filesystem;

// 64 x 48: sky and ground one above the other, a sun over the sky, the outline on top. The Parts
// group is shifted by a transform so placements are not all at the origin.
constexpr const char* kPageSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="48" viewBox="0 0 64 48">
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

// Writes the text as a file in a temporary folder and returns its path. A second call with the
// same name replaces the content, which lets a loop reuse one name for several pages.
fs::path WriteFile(const std::string& name, const std::string& text) {
    // One folder per process: ctest runs the tests in parallel processes.
    fs::path dir = fs::temp_directory_path() / ("crellune-pages-" + std::to_string(::getpid()));
    // Does nothing when the folder exists already, so calls can come in any order.
    fs::create_directories(dir);
    fs::path path = dir / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before the path goes to a loader. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Wraps `parts` in a Parts group. `size` is pasted into the svg tag as raw attributes, so a test
// can pass a zero height, and `parts` is pasted unescaped, so an unclosed tag breaks the whole
// document on purpose. The path at the end lies outside the group.
std::string Page(const std::string& size, const std::string& parts) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size + R"(><g id="Parts">)" + parts +
           R"(</g><path d="M0,0 L10,10" stroke="#000"/></svg>)";
}

// Points into the source tree through a macro set by the build, so the picture tests read the
// authored files themselves.
const fs::path kPicturesDir = fs::path(CRELLUNE_SOURCE_DIR) / "content/assets/pictures";

} // namespace

TEST(ColouringPage, AssemblyFindsThePartsAndWhereTheyLieWithoutRasterising) {
    ColouringPage page = ColouringPage::Assemble(kPageSvg, "small.svg");
    ASSERT_TRUE(page.ok) << page.error;
    EXPECT_TRUE(page.warnings.empty());
    EXPECT_EQ(page.width, 64);
    EXPECT_EQ(page.height, 48);
    ASSERT_EQ(page.parts.size(), 3u);
    EXPECT_EQ(page.parts[0].id, "sky");
    EXPECT_EQ(page.parts[2].id, "sun");
    // The ground starts at y 24 inside the group, and the group's translate(2,1) moves it to 25:
    // bounds are in page coordinates with transforms applied.
    EXPECT_NEAR(page.parts[1].bounds.y, 25, 1e-3);
    EXPECT_NEAR(page.parts[1].bounds.height, 22, 1e-3);

    ColouringPage::Raster raster = page.Rasterise(2);
    EXPECT_EQ(raster.width, 128);
    EXPECT_EQ(raster.height, 96);
    ASSERT_EQ(raster.parts.size(), 3u);
    // Page bounds times the scale of 2: x 2 to 4, y 25 to 50, width 60 to 120, height 22 to 44.
    EXPECT_EQ(raster.parts[1].placement, (RectInt{4, 50, 120, 44}));
    EXPECT_TRUE(raster.problems.empty());
    // The outline leaves the parts out: inside the ground, nothing; on its top edge, ink.
    EXPECT_EQ(raster.outline.GetPixel(60, 70).a, 0);
    // The dividing line at y 25 is 2 wide, so at scale 2 it inks rows 48 to 51.
    EXPECT_EQ(raster.outline.GetPixel(60, 50).a, 255);
}

// Of the five rects in the group only the first "a" and "b" survive. The others repeat an id, have
// none, or use an id that an element outside the group already has; each gives one warning, in
// document order.
TEST(ColouringPage, PartsThatCannotBeUsedAreSkippedWithAWarning) {
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
      <rect id="shared" x="0" y="0" width="2" height="2" fill="#000"/>
      <g id="Parts">
        <rect id="a" x="0" y="0" width="10" height="10" fill="#fff"/>
        <rect id="a" x="20" y="0" width="10" height="10" fill="#fff"/>
        <rect x="30" y="0" width="5" height="5" fill="#fff"/>
        <rect id="shared" x="10" y="10" width="5" height="5" fill="#fff"/>
        <rect id="b" x="12" y="0" width="6" height="6" fill="#fff"/>
      </g></svg>)svg";
    ColouringPage page = ColouringPage::Assemble(svg, "skips.svg");
    ASSERT_TRUE(page.ok) << page.error;
    ASSERT_EQ(page.parts.size(), 2u);
    EXPECT_EQ(page.parts[0].id, "a");
    EXPECT_EQ(page.parts[1].id, "b");
    ColouringPage::Raster raster = page.Rasterise(1);
    EXPECT_EQ(raster.parts[0].placement, (RectInt{0, 0, 10, 10})); // the first "a", not the second
    ASSERT_EQ(page.warnings.size(), 3u);
    EXPECT_NE(page.warnings[0].find("\"a\""), std::string::npos);
    EXPECT_NE(page.warnings[1].find("no id"), std::string::npos);
    EXPECT_NE(page.warnings[2].find("\"shared\""), std::string::npos);
    // Skipped parts still belong to the Parts group, so they stay out of the outline.
    EXPECT_EQ(raster.outline.GetPixel(25, 5).a, 0);
    // This pixel lies in the "shared" rect outside the group, which is ordinary artwork and so
    // belongs to the outline.
    EXPECT_EQ(raster.outline.GetPixel(1, 1).a, 255);
}

TEST(ColouringPage, PagesThatCannotBeReadSayWhy) {
    // The empty file is written only to get the test folder; the directory made next carries an
    // .svg name, so the extension alone cannot tell it from a page.
    const fs::path folder = WriteFile("folder.svg", "").parent_path() / "a-folder.svg";
    fs::create_directories(folder);
    // Builds n parts with the same attributes but distinct ids p0, p1 and so on, so that none is
    // dropped as a duplicate before the limit under test is reached.
    auto parts = [](int n, const std::string& part) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "<rect id=\"p" + std::to_string(i) + "\" " + part + "/>";
        return out;
    };
    // The last three cases each pass the other limits. 257 parts of 2 x 2 cover 1028 of 3072 page
    // pixels, a third of the page. Five rects of 90 x 60 count as 5.0 pages because each is
    // clipped to the page first; unclipped they would come to about 8.8. The 65 half-transparent
    // parts are few and small, so only their drawing cost can refuse them.
    const struct {
        const char* name;
        ColouringPage page;
        const char* error;
    } cases[] = {
        {"broken XML", ColouringPage::Assemble(Page(R"(width="10" height="10")", "<g>"), "x"), "broken SVG"},
        {"no Parts group",
         ColouringPage::Assemble(R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"/>)", "x"),
         "no group with id \"Parts\""},
        {"zero height", ColouringPage::Assemble(Page(R"(width="10" height="0")", ""), "x"),
         "height \"0\" is zero"},
        {"a directory", ColouringPage::Load(folder.string()), "is a directory"},
        {"missing", ColouringPage::Load((folder / "none.svg").string()), "no such file"},
        // Each part is a raster of its own: a page of hundreds, or of parts stacked over the whole
        // page, asks for a raster per part.
        {"too many parts",
         ColouringPage::Assemble(Page(R"(width="64" height="48")", parts(257, R"(width="2" height="2")")),
                                 "x"),
         "257 parts, at most 256"},
        {"parts stacked over the page",
         ColouringPage::Assemble(
             Page(R"(width="64" height="48")", parts(5, R"(x="-9" width="90" height="60")")), "x"),
         "the parts cover 5.0 times the page, at most 4"},
        {"too costly for the renderer",
         ColouringPage::Assemble(
             Page(R"(width="64" height="48")", parts(65, R"(width="2" height="2" opacity="0.5")")), "x"),
         "too costly to draw"},
    };
    // The pages were all built with the table above; this loop only looks at the results, so
    // SCOPED_TRACE is what tells which case failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.page.ok);
        EXPECT_NE(c.page.error.find(c.error), std::string::npos) << c.page.error;
        // A refused page hands out no parts, even when the limit was found after they had been
        // read.
        EXPECT_TRUE(c.page.parts.empty());
    }
}

TEST(ColouringPage, APageWithNothingToFillLoadsWithOneWarningNamingTheFile) {
    const struct {
        const char* name;
        std::string svg;
        const char* why;
    } cases[] = {
        {"empty Parts group", Page(R"(width="100" height="100")", ""), "empty"},
        {"only unparseable paths",
         Page(R"(width="100" height="100")", R"(<path id="a" d="bogus"/><path id="b" d="M"/>)"),
         "draws anything"},
        {"parts without ids",
         Page(R"(width="100" height="100")", R"(<rect width="9" height="9" fill="#fff"/>)"), "can be used"},
        {"too small to show",
         Page(R"(width="0.5" height="0.4")", R"(<rect id="a" width="0.5" height="0.4" fill="#fff"/>)"),
         "too small"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = WriteFile("nothing.svg", c.svg);
        // Input and runtime live for one round, so every page loads into a fresh world. The input
        // is declared first because the runtime keeps using it and must be destroyed before it.
        ScriptedInput input;
        Runtime engine{&input};
        LogCapture log;
        GameObject* root = PageObjects::Load(path.string());
        EXPECT_NE(root, nullptr) << "the page still loads";
        // Other warnings may appear beside this one, for instance about a skipped part, but each
        // line has to be a warning and name the file. Only the "nothing to fill" line is limited
        // to one.
        int nothing = 0;
        for (const LogCapture::Line& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Warning) << line.text;
            EXPECT_NE(line.text.find(path.string()), std::string::npos) << line.text;
            if (line.text.find("nothing to fill") != std::string::npos) {
                ++nothing;
                EXPECT_NE(line.text.find(c.why), std::string::npos) << line.text;
            }
        }
        EXPECT_EQ(nothing, 1);
    }
    // A page with something to fill says nothing.
    ScriptedInput input;
    // The runtimes of the loop are gone by now, so this one starts alone as well.
    Runtime engine{&input};
    LogCapture log;
    EXPECT_NE(PageObjects::Load(WriteFile("fine.svg", kPageSvg).string()), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ColouringPage, BrokenOrMissingFileLogsOneErrorNamingIt) {
    const fs::path broken =
        WriteFile("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"Parts\">");
    // A directory with an .svg name exists and yet cannot be read as a page, which makes it a
    // different failure from the missing file.
    const fs::path folder = broken.parent_path() / "dir.svg";
    fs::create_directories(folder);
    const std::string missing = (broken.parent_path() / "missing.svg").string();
    ScriptedInput input;
    Runtime engine{&input};
    for (const std::string& bad : {missing, broken.string(), folder.string()}) {
        // A new capture for each path, so the count of one below covers that file alone.
        LogCapture log;
        EXPECT_EQ(PageObjects::Load(bad), nullptr) << bad;
        ASSERT_EQ(log.Lines().size(), 1u) << bad;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("\"" + bad + "\""), std::string::npos) << log.Lines()[0].text;
        // The first and the last occurrence being the same position means that the path appears
        // exactly once.
        EXPECT_EQ(log.Lines()[0].text.find(bad), log.Lines()[0].text.rfind(bad)) << "named once";
    }
}

// A camera over the page at the world origin; `orthographicSize` 24 on the 1280 x 800 screen shows
// 1 world unit as 16.7 pixels.
class PageRasterTest : public ::testing::Test {
  protected:
    // Members are built in this order and destroyed in reverse, so the input outlives the engine
    // that holds its address.
    ScriptedInput input;
    Runtime engine{&input};
    Camera* camera = nullptr;
    const fs::path path = WriteFile("small.svg", kPageSvg);

    void SetUp() override {
        Screen::SetSize(1280, 800);
        GameObject* o = GameObject::Create("Camera");
        o->transform()->localPosition = {0, 0, -10};
        camera = o->AddComponent<Camera>();
        // This is half the visible height, so the screen shows 48 world units from top to bottom
        // and, at 1280 x 800, 76.8 across. Tests that place pages side by side depend on that
        // width.
        camera->orthographicSize = 24;
    }
    // Loads the small page centred on the world origin. A document point (x, y) lies at world ((x
    // - 32) / 10, (24 - y) / 10), because y runs down in the document and up in the world; the
    // points used in the hit checks come from this.
    GameObject* LoadPage(bool asTemplate = false) {
        PageObjectSettings settings;
        settings.documentPixelsPerUnit = 10; // 6.4 x 4.8 world units
        settings.asTemplate = asTemplate;
        return PageObjects::Load(path.string(), settings);
    }
    // The id must be one of the page's parts, since the lookups are chained without checks.
    static SpriteRenderer* Part(GameObject* root, const std::string& id) {
        return root->transform()->Find("Parts")->Find(id)->GetComponent<SpriteRenderer>();
    }
    // Frames until the sharper raster made on the worker thread is on the parts.
    void StepUntilSharp(PageRaster* raster) {
        engine.Step(1 / 60.f);
        // The sharper raster reaches the parts only during a frame, so waiting alone is not enough
        // and each sleep is followed by a step. 500 rounds of 10 ms allow at least 5 seconds; the
        // bound turns an upgrade that never ends into a failure instead of a hang.
        for (int i = 0; i < 500 && raster->Upgrading(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine.Step(1 / 60.f);
        }
        // ASSERT leaves only this helper. The calling test goes on, and its next checks fail too.
        ASSERT_FALSE(raster->Upgrading());
    }
    // Gives the name of the collider hit, or "-" for none, the same marker CheckHitsMatchPixels
    // uses for an empty spot.
    static std::string HitName(Vector2 p) {
        Collider2D* c = Physics2D::OverlapPoint(p);
        return c ? c->gameObject()->name : "-";
    }
    // Over a grid of world points: the part hit is the topmost part whose pixel, as the camera
    // shows it (the detail sprite when zoomed in), is opaque.
    int CheckHitsMatchPixels(GameObject* root) {
        std::vector<SpriteRenderer*> parts;
        for (Transform* t : root->transform()->Find("Parts")->Children())
            parts.push_back(t->GetComponent<SpriteRenderer>());
        int checked = 0;
        // The grid reaches a little past the 6.4 x 4.8 page, so misses outside it are checked too.
        // The steps are not multiples of the 0.06 unit pixel, so points fall at varying places
        // within pixels. It comes to about 68 x 126 points, roughly 8500.
        for (float y = -2.45f; y < 2.45f; y += 0.0731f)
            for (float x = -3.25f; x < 3.25f; x += 0.0517f) {
                std::string expected = "-";
                const SpriteRenderer* top = nullptr;
                for (SpriteRenderer* r : parts) {
                    // Picks the sprite the way drawing does, by the camera's pixel density, so the
                    // comparison follows whichever raster is on screen.
                    const Sprite* shown = r->SpriteFor(camera->PixelsPerUnit());
                    if (!shown) continue;
                    const Vector3 local = r->transform()->InverseTransformPoint({x, y, 0});
                    // Has to come before the texel is read: it keeps the texture lookup to points
                    // inside the sprite.
                    if (!shown->localRect().Contains({local.x, local.y})) continue;
                    const Vector2 texel = shown->LocalToTexturePixel({local.x, local.y});
                    // Alpha below 128 counts as a miss, so soft edges are split at half coverage.
                    // The collider masks must use the same threshold for hits and pixels to agree.
                    if (shown->texture()->GetPixel32(int(texel.x), int(texel.y)).a < 128) continue;
                    // The part drawn last covers the others, so a candidate replaces the current
                    // one only if the current one is drawn before it.
                    if (!top || Renderer::DrawsBefore(*top, *r)) top = r;
                }
                if (top) expected = top->gameObject()->name;
                EXPECT_EQ(HitName({x, y}), expected) << x << "," << y;
                // Callers compare the returned count with 5000, so a grid that ran too few points
                // cannot pass unnoticed.
                ++checked;
            }
        return checked;
    }
};

TEST_F(PageRasterTest, APageHasPixelsOnlyWhileShownAtTheSizeItIsShown) {
    GameObject* root = LoadPage();
    ASSERT_NE(root, nullptr);
    auto* raster = root->GetComponent<PageRaster>();
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(Part(root, "sky")->sprite, nullptr) << "nothing is drawn before the first frame";
    // 800 pixels over 48 units are 16.67 pixels per unit; at 10 document pixels per unit, one
    // document pixel covers 1.667 screen pixels. The shown scale is known before any raster
    // exists.
    EXPECT_NEAR(raster->ShownScale(), 800.0 / 48 / 10, 1e-4);

    engine.Step(1 / 60.f);
    EXPECT_NEAR(raster->RasterScale(), 800.0 / 48 / 10, 1e-4);
    const auto& outline = root->transform()->Find("Outline")->GetComponent<SpriteRenderer>()->sprite;
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->texture()->width(), 107); // 64 x 1.667, rounded up
    EXPECT_NEAR(outline->size().x, 6.4f, 0.1f) << "the world size stays";
    for (Transform* t : root->transform()->Find("Parts")->Children()) {
        auto* r = t->GetComponent<SpriteRenderer>();
        auto* c = t->GetComponent<AlphaMaskCollider2D>();
        ASSERT_TRUE(r->sprite && c->mask) << t->gameObject()->name;
        EXPECT_LT(r->sprite->texture()->width(), outline->texture()->width()) << "cropped to the part";
        // One mask sample per texel over the same local rectangle is what makes a hit mean the
        // pixel that is seen.
        EXPECT_EQ(c->mask->width, r->sprite->texture()->width());
        EXPECT_EQ(c->area, r->sprite->localRect());
    }
    EXPECT_GT(CheckHitsMatchPixels(root), 5000);
    // The sun's centre is at (47, 13) in the document, so (47 - 32) / 10 = 1.5 and (24 - 13) / 10
    // = 1.1. The sky is opaque there as well, so this checks the stacking order.
    EXPECT_EQ(HitName({1.5f, 1.1f}), "sun") << "the later part lies on top of the sky";
    EXPECT_EQ(HitName({-2.15f, 1.35f}), "sky");

    // Hidden: every pixel let go; shown again: back, hits included.
    root->SetActive(false);
    // No frame is stepped in between: hiding lets the pixels go at once, while showing again needs
    // a frame to make them.
    EXPECT_EQ(raster->RasterScale(), 0);
    EXPECT_EQ(Part(root, "sun")->sprite, nullptr);
    EXPECT_EQ(Part(root, "sun")->GetComponent<AlphaMaskCollider2D>()->mask, nullptr);
    root->SetActive(true);
    engine.Step(1 / 60.f);
    EXPECT_NE(Part(root, "sun")->sprite, nullptr);
    EXPECT_EQ(HitName({1.5f, 1.1f}), "sun");

    // Not seen by any camera: no pixels made.
    root->SetActive(false);
    // At 1000 units the page is far outside the view, which reaches 38.4 units to each side. It is
    // moved while hidden and empty, so the 0 below means that nothing was made, not that old
    // pixels were dropped.
    root->transform()->localPosition = {1000, 0, 0};
    root->SetActive(true);
    engine.Step(1 / 60.f);
    EXPECT_EQ(raster->RasterScale(), 0);
}

TEST_F(PageRasterTest, ZoomingInRasterisesSharperOnlyWhenNeededAndHitsStayExact) {
    GameObject* root = LoadPage();
    auto* raster = root->GetComponent<PageRaster>();
    engine.Step(1 / 60.f);
    const double first = raster->RasterScale();
    const std::shared_ptr<Sprite> firstSprite = Part(root, "sky")->sprite;
    // 24 / 23.8 enlarges the page by less than one percent.
    camera->orthographicSize = 23.8f; // within the tolerance: no new raster
    engine.Step(1 / 60.f);
    EXPECT_EQ(raster->RasterScale(), first);

    camera->orthographicSize = 8; // three times closer: sharper, with headroom, made aside
    // This frame only starts the work; the page stays drawn and clickable with its old raster
    // meanwhile.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(raster->Upgrading());
    EXPECT_EQ(raster->RasterScale(), first) << "the current raster stays until the sharper one is done";
    EXPECT_EQ(HitName({1.5f, 1.1f}), "sun");
    StepUntilSharp(raster);
    // The closer camera needs 1.667 x 3 = 5.0, and the tenth of headroom makes it 5.5, so a little
    // more zoom does not call for another raster.
    EXPECT_NEAR(raster->RasterScale(), first * 3 * 1.1, 1e-3);
    EXPECT_EQ(Part(root, "sky")->sprite, firstSprite) << "the sharper raster is the parts' detail";
    const std::shared_ptr<Sprite> sharp = Part(root, "sky")->detailSprite;
    ASSERT_TRUE(sharp);
    EXPECT_EQ(Part(root, "sky")->SpriteFor(camera->PixelsPerUnit()), sharp.get());
    // Each raster crops its parts on its own pixel grid, so the centres may differ slightly. The
    // tolerance is 2.5 pixels of the first raster.
    EXPECT_NEAR(sharp->localRect().center().x, firstSprite->localRect().center().x, 0.15f)
        << "the detail lands where the part is";
    EXPECT_GT(CheckHitsMatchPixels(root), 5000);
    EXPECT_EQ(HitName({1.5f, 1.1f}), "sun");

    // Zooming out again: the first raster, the very same pixels; the sharper one is kept, so
    // zooming in again (or the magnifier) needs no new raster.
    camera->orthographicSize = 24;
    engine.Step(1 / 60.f);
    // RasterScale reports the raster in use, not the sharpest one held: the detail sprite is still
    // there, as the checks below show.
    EXPECT_EQ(raster->RasterScale(), first);
    EXPECT_EQ(Part(root, "sky")->sprite, firstSprite);
    EXPECT_EQ(Part(root, "sky")->SpriteFor(camera->PixelsPerUnit()), firstSprite.get());
    EXPECT_EQ(Part(root, "sky")->detailSprite, sharp);
    EXPECT_GT(CheckHitsMatchPixels(root), 5000);
    EXPECT_EQ(HitName({1.5f, 1.1f}), "sun");
    camera->orthographicSize = 8;
    engine.Step(1 / 60.f);
    // A single frame is enough, because the kept detail is picked up again without the worker.
    EXPECT_FALSE(raster->Upgrading());
    EXPECT_NEAR(raster->RasterScale(), first * 3 * 1.1, 1e-3);
    camera->orthographicSize = 24;
    engine.Step(1 / 60.f);

    // Through a picture cache: no sharper than the cache holds (the headroom stops there). Shown
    // anew first, so no sharper raster is left from before.
    root->SetActive(false);
    root->SetActive(true);
    engine.Step(1 / 60.f);
    camera->pictureCache.enabled = true;
    // Larger than the 76.8 x 48 units the camera sees at size 24, so the whole page lies inside
    // the cached area.
    camera->pictureCache.worldRect = {-40, -25, 80, 50};
    camera->pictureCache.pixelsPerUnit = 52; // a document pixel at most 5.2 cache pixels
    camera->orthographicSize = 8;
    engine.Step(1 / 60.f);
    StepUntilSharp(raster);
    // Size 8 needs 5.0 and would get 5.5 with headroom; the cache holds 52 / 10 = 5.2, so the
    // raster stops there.
    EXPECT_NEAR(raster->RasterScale(), 5.2, 1e-3);
    // Switched off again, or the later check for the full 5.5 would meet the cap.
    camera->pictureCache.enabled = false;
    camera->orthographicSize = 24;
    engine.Step(1 / 60.f);

    // Back to the first size while a sharper raster is being made (the magnifier hidden as a
    // short stroke ends): it is made all the same and kept, so the next stroke need not start it
    // again.
    root->SetActive(false);
    // Hiding drops the 5.2 raster as well, so the next zoom really has to start a new one.
    root->SetActive(true);
    engine.Step(1 / 60.f);
    camera->orthographicSize = 8;
    engine.Step(1 / 60.f);
    EXPECT_TRUE(raster->Upgrading());
    camera->orthographicSize = 24;
    engine.Step(1 / 60.f);
    // The smaller size is served by the first raster at once, with the upgrade still running
    // behind it.
    EXPECT_EQ(raster->RasterScale(), first);
    StepUntilSharp(raster);
    ASSERT_TRUE(Part(root, "sky")->detailSprite) << "the sharper raster is the parts' detail";
    camera->orthographicSize = 8;
    engine.Step(1 / 60.f);
    EXPECT_FALSE(raster->Upgrading()) << "nothing made again";
    EXPECT_NEAR(raster->RasterScale(), first * 3 * 1.1, 1e-3);
    camera->orthographicSize = 24;
    engine.Step(1 / 60.f);

    // Hidden while a sharper raster is being made: it is dropped, and nothing is left behind.
    camera->orthographicSize = 2;
    engine.Step(1 / 60.f);
    // At size 2 a document pixel covers 800 / 4 / 10 = 20 screen pixels, far beyond the kept 5.5,
    // so new work has to start.
    EXPECT_TRUE(raster->Upgrading());
    root->SetActive(false);
    // As with the pixels, the pending upgrade is given up inside SetActive, without a frame.
    EXPECT_FALSE(raster->Upgrading());
    EXPECT_EQ(raster->RasterScale(), 0);
    EXPECT_EQ(Part(root, "sky")->sprite, nullptr);
    EXPECT_EQ(Part(root, "sky")->detailSprite, nullptr);
}

// The three copies stay in the scene together, each at its own scale, so their rasters must not
// affect one another or the template.
TEST_F(PageRasterTest, TemplatesStayEmptyAndCopiesRasteriseOnTheirOwn) {
    GameObject* tmpl = LoadPage(true);
    ASSERT_TRUE(tmpl->IsTemplate());
    GameObject* copy = Instantiate(tmpl);
    copy->transform()->localScale = {0.25f, 0.25f, 1}; // a small copy, as an album item
    engine.Step(1 / 60.f);
    EXPECT_EQ(Part(tmpl, "sky")->sprite, nullptr);
    EXPECT_NEAR(copy->GetComponent<PageRaster>()->RasterScale(), 0.25 * 800.0 / 48 / 10, 1e-4);
    // Colliders follow the copy's transform, so the sun's centre moves to a quarter of its usual
    // position.
    EXPECT_EQ(HitName({1.5f * 0.25f, 1.1f * 0.25f}), "sun");

    // An album thumbnail scales the children, not the root: measured on what draws.
    GameObject* thumbnail = Instantiate(tmpl);
    // 20 units to the side keeps this copy clear of the first and still within the 38.4 units seen
    // to the right; a page out of view would get no raster to measure.
    thumbnail->transform()->localPosition = {20, 0, 0};
    for (Transform* child : thumbnail->transform()->Children())
        child->localScale = {0.5f, 0.5f, 1};
    engine.Step(1 / 60.f);
    EXPECT_NEAR(thumbnail->GetComponent<PageRaster>()->RasterScale(), 0.5 * 800.0 / 48 / 10, 1e-4);

    // The album's copies have no parts at all: then the outline is what is measured.
    GameObject* outlineOnly = Instantiate(tmpl);
    outlineOnly->transform()->localPosition = {-20, 0, 0};
    // Removed at once and before the first frame, so the raster component meets this copy without
    // parts from the start.
    DestroyImmediate(outlineOnly->transform()->Find("Parts")->gameObject());
    outlineOnly->transform()->Find("Outline")->localScale = {0.5f, 0.5f, 1};
    engine.Step(1 / 60.f);
    EXPECT_NEAR(outlineOnly->GetComponent<PageRaster>()->RasterScale(), 0.5 * 800.0 / 48 / 10, 1e-4);
}

TEST_F(PageRasterTest, APageOverTheMemoryBudgetIsDrawnAtTheLargestSizeThatFitsLoggedOnce) {
    const fs::path huge = WriteFile(
        "huge.svg", Page(R"(width="6500" height="6500")",
                         R"(<rect id="a" x="100" y="100" width="6300" height="6300" fill="#fff"/>)"));
    PageObjectSettings settings;
    settings.documentPixelsPerUnit = 100; // 65 world units: the camera below sees it at 1:1
    // 800 pixels over 8 units make 100 per unit, equal to the document's own density, so the
    // outline alone would need 6500 x 6500 = 42.25 million pixels.
    camera->orthographicSize = 4;         // 100 pixels per unit
    LogCapture log;
    GameObject* root = PageObjects::Load(huge.string(), settings);
    ASSERT_NE(root, nullptr);
    auto* raster = root->GetComponent<PageRaster>();
    engine.Step(1 / 60.f);
    const auto& outline = root->transform()->Find("Outline")->GetComponent<SpriteRenderer>()->sprite;
    ASSERT_TRUE(outline);
    // Widened before the multiplication, so the product is formed in 64 bits.
    const int64_t area = int64_t(outline->texture()->width()) * outline->texture()->height();
    EXPECT_LE(area, ColouringPage::kRasterBudgetPixels);
    // Staying within the budget could be met by a tiny raster, so at least nine tenths of it must
    // be used.
    EXPECT_GT(area, ColouringPage::kRasterBudgetPixels * 9 / 10) << "the largest size that fits";
    ASSERT_EQ(log.Count(LogLevel::Warning, "budget"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, huge.string()));
    // Hidden, shown and zoomed again: capped again, not logged again.
    root->SetActive(false);
    root->SetActive(true);
    // Twice as close asks for twice the scale, which goes over the budget again.
    camera->orthographicSize = 2;
    engine.Step(1 / 60.f);
    EXPECT_GT(raster->RasterScale(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "budget"), 1);
}

TEST(PictureList, NamesOneSvgFilePerLineInOrder) {
    PictureList list =
        PictureList::Parse("# pictures\n house.svg \n\ncat.svg\r\n../up.svg\nsub/x.svg\nnotes.txt\n"
                           ".hidden.svg\ncat.svg\nlast.svg");
    // Surrounding spaces and the carriage return are trimmed, and the last name counts without a
    // line end.
    EXPECT_EQ(list.files, (std::vector<std::string>{"house.svg", "cat.svg", "last.svg"}));
    ASSERT_EQ(list.problems.size(), 5u);
    EXPECT_NE(list.problems[0].find("line 5"), std::string::npos) << list.problems[0];
    EXPECT_NE(list.problems[4].find("listed already"), std::string::npos) << list.problems[4];
    EXPECT_TRUE(PictureList::Parse("").files.empty());
    // A missing list is no exception: it comes back empty with one problem that names the path.
    PictureList missing = PictureList::Load("/nonexistent/catalogue.txt");
    EXPECT_TRUE(missing.files.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].find("/nonexistent/catalogue.txt"), std::string::npos);
}

// Compares folder and list in both directions: an unlisted file fails the first loop, and a listed
// name that does not load fails the second.
TEST(PictureList, EveryShippedPictureIsListedAndLoadsCleanly) {
    const PictureList list = PictureList::Load((kPicturesDir / "catalogue.txt").string());
    // The message part of a gtest check runs only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(list.problems.empty()) << list.problems.front();
    ASSERT_FALSE(list.files.empty());
    std::set<std::string> listed(list.files.begin(), list.files.end());
    for (const auto& entry : fs::directory_iterator(kPicturesDir)) {
        if (entry.path().extension() != ".svg") continue;
        // EXPECT rather than ASSERT, so one run reports all the unlisted pictures.
        EXPECT_TRUE(listed.count(entry.path().filename().string()))
            << entry.path().filename() << " is in the folder but not in catalogue.txt";
    }
    for (const std::string& file : list.files) {
        SCOPED_TRACE(file);
        ColouringPage page = ColouringPage::Load((kPicturesDir / file).string());
        ASSERT_TRUE(page.ok) << page.error;
        EXPECT_TRUE(page.warnings.empty()) << page.warnings.front();
        ASSERT_FALSE(page.parts.empty());
        for (const ColouringPage::Part& p : page.parts) {
            // Parts must be at least one document pixel wide, and may overhang the page by at most
            // one on the sides checked.
            EXPECT_GE(p.bounds.width, 1) << p.id;
            EXPECT_GE(p.bounds.x, -1) << p.id;
            EXPECT_LE(p.bounds.xMax(), page.width + 1) << p.id;
            EXPECT_LE(p.bounds.yMax(), page.height + 1) << p.id;
        }
    }
}

} // namespace Korvane::Crellune::Logic
