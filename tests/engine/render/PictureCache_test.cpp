#include "engine/render/PictureCache.h"

#include <gtest/gtest.h>

using namespace Korvane::Engine;
using namespace Korvane::Engine::detail;

namespace {

uint32_t PatternAt(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    uint32_t a = 128 + (h >> 25); // premultiplied: channels up to alpha
    uint32_t r = (h & 255) * a / 255, g = ((h >> 8) & 255) * a / 255, b = ((h >> 16) & 255) * a / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

// A cache whose sharpest level is 700 x 420 (3 x 2 tiles), drawn with a pattern of level pixels.
struct TiledLevel {
    CameraPictureCache config;
    std::unique_ptr<PictureCache> cache;
    int drawn = 0;
    TiledLevel() {
        config.enabled = true;
        config.worldRect = {0, 0, 10, 6};
        config.pixelsPerUnit = 70;
        cache = std::make_unique<PictureCache>(config);
    }
    void Update(const RectInt& needed, const std::vector<RectInt>& damage, uint64_t frame) {
        std::vector<RectInt> made;
        cache->Update(
            1, needed, damage, false, frame,
            [&](CacheTile& tile, const RectInt& clip) {
                ++drawn;
                for (int y = clip.y; y < clip.yMax(); ++y)
                    for (int x = clip.x; x < clip.xMax(); ++x)
                        tile.pixels.Row(y - tile.rect.y)[x - tile.rect.x] = PatternAt(x, y);
            },
            made);
    }
};

} // namespace

// Copied tile by tile, a view reads exactly what one copy from the whole level reads: at the
// seams (the tiles' borders), at the level's edges (clamped), magnified, minified, blended.
TEST(PictureCache, TiledCopyEqualsACopyOfTheWholeLevel) {
    TiledLevel t;
    const CacheLevel& level = t.cache->Level(1);
    ASSERT_EQ(level.width, 700);
    ASSERT_EQ(level.columns * level.rows, 6);
    t.Update({0, 0, 700, 420}, {}, 1);
    Bitmap whole;
    whole.Resize(700, 420);
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 700; ++x)
            whole.Row(y)[x] = PatternAt(x, y);
    struct Case {
        double originX, originY, stepX, stepY;
        bool blend;
    } cases[] = {
        {0, 0, 1, 1, false},             // pixel for pixel
        {3.25, 1.5, 1, 1, false},        // half-texel offsets
        {180.3, 170.7, 0.4, 0.4, true},  // magnified 2.5x across both seams
        {-20.2, -15.9, 2.6, 2.3, false}, // minified, beyond every edge
        {250.9, 250.1, 0.97, 1.03, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.originX << "," << c.originY << " step " << c.stepX);
        CacheCopy copy;
        copy.level = &level;
        copy.originX = c.originX, copy.originY = c.originY, copy.stepX = c.stepX, copy.stepY = c.stepY;
        copy.covered = {0, 0, 300, 220};
        Bitmap tiled, reference;
        tiled.Resize(300, 220);
        reference.Resize(300, 220);
        for (Bitmap* b : {&tiled, &reference})
            for (uint32_t& p : b->pixels)
                p = 0x80402010u;
        EXPECT_GT(t.cache->CopyTo(tiled, copy.covered, copy, c.blend), 1);
        Raster::ScaledCopy(reference, copy.covered, whole, c.originX, c.originY, c.stepX, c.stepY, c.blend);
        int differ = 0;
        for (size_t i = 0; i < tiled.pixels.size(); ++i)
            differ += tiled.pixels[i] != reference.pixels[i] ? 1 : 0;
        EXPECT_EQ(differ, 0);
    }
}

// Damage redraws the tiles a view needs (their borders too) and drops the others; tiles not
// shown go first when over the budget, the ones shown stay whatever the budget.
TEST(PictureCache, DamageRedrawsNeededTilesAndDropsTheRest) {
    TiledLevel t;
    t.config.budgetMiB = 0;
    t.Update({0, 0, 700, 420}, {}, 1);
    EXPECT_EQ(t.cache->TileCount(), 6);
    t.drawn = 0;
    t.Update({0, 0, 700, 420}, {{255, 10, 2, 2}}, 2); // on the seam of the first two tiles
    EXPECT_EQ(t.drawn, 2);
    EXPECT_EQ(t.cache->TileCount(), 6);
    t.drawn = 0;
    t.Update({0, 0, 100, 100}, {{0, 0, 700, 420}}, 3); // a new picture, the view on one tile
    EXPECT_EQ(t.drawn, 1);
    EXPECT_EQ(t.cache->TileCount(), 1);

    TiledLevel budget;
    budget.cache = std::make_unique<PictureCache>([] {
        CameraPictureCache c;
        c.worldRect = {0, 0, 10, 6};
        c.pixelsPerUnit = 70;
        c.budgetMiB = 0.5f; // under two tiles
        return c;
    }());
    budget.Update({0, 0, 700, 420}, {}, 1);
    EXPECT_EQ(budget.cache->TileCount(), 6) << "all shown: all kept";
    budget.Update({600, 300, 10, 10}, {}, 2); // the last tile shown, the others over the budget
    EXPECT_LT(budget.cache->TileCount(), 6);
    EXPECT_LE(budget.cache->TileBytes(), size_t(0.5 * 1024 * 1024));
    EXPECT_TRUE(budget.cache->Level(1).tiles.back()) << "the one shown stays";
}

// A view at a level's own resolution copies it on whole level pixels (nothing blurred by a
// fraction of a pixel); any other scale keeps its exact offset.
TEST(PictureCache, AViewAtALevelsResolutionLandsOnWholePixels) {
    TiledLevel t;
    const Mapping& level = t.cache->Level(1).mapping;
    struct Case {
        float scale, shift; // the view's pixels per level pixel; its offset in level pixels
        bool whole;
    } cases[] = {{1, 0.3f, true}, {1, -0.6f, true}, {1.00001f, 0.45f, true}, {1.25f, 0.3f, false}};
    for (const Case& c : cases) {
        CameraState view;
        view.viewport = {0, 0, 200, 150};
        view.mapping = level;
        view.mapping.ax *= c.scale, view.mapping.ay *= c.scale;
        view.mapping.bx += c.shift, view.mapping.by -= c.shift;
        const CacheCopy copy = t.cache->CopyOf(1, view);
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " shift " << c.shift);
        if (c.whole) {
            EXPECT_EQ(copy.stepX, 1);
            EXPECT_EQ(copy.stepY, 1);
            EXPECT_EQ(copy.originX, std::round(copy.originX));
            EXPECT_EQ(copy.originY, std::round(copy.originY));
            EXPECT_NEAR(copy.originX, -c.shift, 0.5);
        } else {
            EXPECT_NEAR(copy.stepX, 1 / 1.25, 1e-6);
            EXPECT_NE(copy.originX, std::round(copy.originX));
        }
    }
}

// A tile a view left a moment ago, changed in a small part, is redrawn there (the view is likely
// back soon); one left long ago, or changed in a large part, is dropped.
TEST(PictureCache, RecentlyShownTilesChangedALittleAreKeptUpToDate) {
    TiledLevel t;
    t.Update({0, 0, 700, 420}, {}, 1);
    ASSERT_EQ(t.cache->TileCount(), 6);
    const RectInt firstTile{0, 0, 100, 100};
    t.drawn = 0;
    t.Update(firstTile, {{300, 40, 6, 6}}, 2); // in the second tile, shown last frame
    EXPECT_EQ(t.drawn, 1);
    EXPECT_EQ(t.cache->TileCount(), 6);
    t.drawn = 0;
    t.Update(firstTile, {{260, 0, 250, 250}}, 3); // most of it changed
    EXPECT_EQ(t.drawn, 0);
    EXPECT_EQ(t.cache->TileCount(), 5);
    t.Update(firstTile, {{600, 40, 6, 6}}, 1 + PictureCache::recentFrames + 1); // the third, shown long ago
    EXPECT_EQ(t.drawn, 0);
    EXPECT_EQ(t.cache->TileCount(), 4);
}
