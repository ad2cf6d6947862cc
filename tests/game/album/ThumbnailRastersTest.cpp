// The album's outline rasters: made on workers at the size asked for, outline only, kept and
// shared; a new size replaces the old one; a page without pixels gives no sprite.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/album/ThumbnailRasters.h"
#include "game/drawing/ColouringPage.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;

// 40 x 20: a white part on the left, a black bar (the outline) on the right.
constexpr const char* kSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <g id="Parts"><rect id="left" x="0" y="0" width="20" height="20" fill="#f00"/></g>
  <rect x="20" y="0" width="20" height="20" fill="#000"/>
</svg>)svg";

TEST(ThumbnailRastersTest, OutlineOnlyAtTheSizeAskedKeptAndReplacedBySize) {
    auto page = std::make_shared<const ColouringPage>(ColouringPage::Assemble(kSvg, "bar.svg"));
    ASSERT_TRUE(page->ok) << page->error;
    ThumbnailRasters::Request(page, 2.0, 100);
    std::shared_ptr<Sprite> sprite = ThumbnailRasters::Get(page.get(), 2.0, true);
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture());
    const Image& pixels = sprite->texture()->image();
    ASSERT_EQ(pixels.Width(), 80);
    ASSERT_EQ(pixels.Height(), 40);
    EXPECT_EQ(pixels.GetPixel(10, 20).a, 0) << "the part is left out";
    EXPECT_EQ(pixels.GetPixel(60, 20), (Color32{0, 0, 0, 255})) << "the outline is drawn";
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 200.0f) << "placed as the page's own raster";

    ThumbnailRasters::Request(page, 2.0, 100); // the same size again: the same raster
    EXPECT_EQ(ThumbnailRasters::Get(page.get(), 2.0, false), sprite);
    ThumbnailRasters::Request(page, 0.5, 100); // a new size replaces it
    EXPECT_FALSE(ThumbnailRasters::Get(page.get(), 2.0, false));
    std::shared_ptr<Sprite> small = ThumbnailRasters::Get(page.get(), 0.5, true);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->texture()->width(), 20);
    ThumbnailRasters::Clear();
    EXPECT_FALSE(ThumbnailRasters::Get(page.get(), 0.5, false));
}

TEST(ThumbnailRastersTest, APageThatGivesNoPixelsHasNoSprite) {
    auto page = std::make_shared<const ColouringPage>(ColouringPage::Assemble(kSvg, "bar.svg"));
    ASSERT_TRUE(page->ok);
    ThumbnailRasters::Request(page, 1e-6, 100); // rounds to no pixels at all
    EXPECT_FALSE(ThumbnailRasters::Get(page.get(), 1e-6, true));
    EXPECT_FALSE(ThumbnailRasters::Get(nullptr, 1.0, true));
    ThumbnailRasters::Clear();
}

} // namespace
} // namespace Korvane::Crellune::Logic
