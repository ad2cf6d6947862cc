/*
 * Keeps a world rectangle as pictures at one to three resolutions, each cut into tiles, and copies
 * them into a view's bitmap. The constructor sorts the levels from coarse to sharp, and LevelFor
 * relies on that order. CopyOf turns a level and a view into a CacheCopy, from which BoxOnTarget,
 * ReadRect and CopyTo convert between level and target pixels. Tiles and their optional CacheBelow
 * are made on demand and share the tileBytes count, which Trim holds against the budget. Frame
 * numbers passed in decide what Settle and Trim let go.
 */
#include "engine/render/PictureCache.h"

#include <cmath>

namespace Korvane::Engine::detail {

namespace {
// Incremented before use, so the first cache gets 1 and 0 names none.
uint64_t nextSerial = 0;
}

PictureCache::PictureCache(const CameraPictureCache& cfg) : config(cfg), serial(++nextSerial) {
    const float w = std::max(1e-3f, cfg.worldRect.width), h = std::max(1e-3f, cfg.worldRect.height);
    float sharpest = std::max(1e-3f, cfg.pixelsPerUnit);
    // One scale serves both axes, so the longer side decides how far the resolution drops to fit
    // largestSide. The minimums above keep these divisions away from zero.
    sharpest = std::min({sharpest, float(largestSide) / w, float(largestSide) / h});
    std::vector<float> ppus;
    const float usual = cfg.smallPixelsPerUnit;
    // Pushing in this order keeps the list ascending. With sharpest 100, a usual of 40 gives 40,
    // 50, 100; 60 gives 60, 100; 0 gives 50, 100; 200 gives just 100.
    if (usual > 0 && usual < sharpest * 0.999f) ppus.push_back(usual);
    // Half the sharpest, unless the usual one is about that.
    if (!(usual > 0) || usual < sharpest * 0.45f) ppus.push_back(sharpest * 0.5f);
    ppus.push_back(sharpest);
    levels.resize(ppus.size());
    for (size_t i = 0; i < ppus.size(); ++i) {
        CacheLevel& level = levels[i];
        const float ppu = ppus[i];
        level.width = std::max(1, int(std::ceil(w * ppu)));
        level.height = std::max(1, int(std::ceil(h * ppu)));
        // Rounds up, so the last column may be narrower: with a tileSize of 256, a level 600 wide
        // has 3 columns, the last 88 wide. Slots stay null until MakeTile.
        level.columns = (level.width + tileSize - 1) / tileSize;
        level.rows = (level.height + tileSize - 1) / tileSize;
        level.tiles.resize(size_t(level.columns) * size_t(level.rows));
        Mapping& m = level.mapping;
        m.ax = ppu;
        m.bx = -cfg.worldRect.x * ppu;
        // Level rows run downwards while world y runs up, hence the negative scale. The top of the
        // rectangle, y + h, lands on row 0.
        m.ay = -ppu;
        m.by = (cfg.worldRect.y + h) * ppu;
        m.ppu = ppu;
    }
}

int PictureCache::LevelFor(const Mapping& view) const {
    // Magnified by at most 1.2 (minified, a level shimmers less than it blurs magnified).
    const double wanted = std::abs(double(view.ax)) / 1.2;
    // Takes the coarsest level that is sharp enough. A view at 60 pixels per unit wants 50, and
    // the small tolerance lets a level of exactly 50 pass despite rounding.
    for (size_t i = 0; i < levels.size(); ++i)
        if (double(levels[i].mapping.ax) >= wanted * (1 - 1e-6)) return int(i);
    // The view is sharper than every level allows for, so the sharpest is magnified by more than
    // 1.2.
    return int(levels.size()) - 1;
}

void PictureCache::Settle(uint64_t frame) {
    for (CacheLevel& level : levels) {
        // True for a single frame number only, so a skipped frame would leave the textures held. A
        // level still in use needs its usedFrame set to this frame before the call, or it counts
        // as just left.
        if (level.usedFrame + 1 == frame) {
            // Just left: what it drew no longer keeps textures alive (pictures let go of theirs).
            // Pieces are rebuilt before they are drawn again whenever their texture changed.
            for (auto& [owner, cache] : level.owners)
                cache.keepTexture.reset();
        }
        // Written as a sum because frame - unusedFrames would wrap around in the first frames. The
        // tiles themselves stay until Trim needs their memory.
        if (level.usedFrame + unusedFrames < frame)
            for (auto& tile : level.tiles)
                if (tile) DropBelow(*tile);
    }
}

CacheCopy PictureCache::CopyOf(int li, const CameraState& view) const {
    CacheCopy c;
    const CacheLevel& level = levels[size_t(li)];
    c.level = &level;
    const Mapping& cm = level.mapping;
    const Mapping& m = view.mapping;
    // Level pixel = origin + step * target pixel, with world space cancelled out. A level with ax
    // 100, bx 500 under a view with ax 200, bx 300 gives step 0.5 and origin 350; target 300 then
    // reads level 500.
    c.stepX = double(cm.ax) / double(m.ax), c.stepY = double(cm.ay) / double(m.ay);
    c.originX = double(cm.bx) - c.stepX * double(m.bx), c.originY = double(cm.by) - c.stepY * double(m.by);
    // A view at the level's own resolution lands on whole level pixels: a plain copy, as sharp as
    // the level, where a fraction of a pixel would blur the whole view.
    constexpr double unit = 1e-4;
    if (std::abs(c.stepX - 1) < unit && std::abs(c.stepY - 1) < unit) {
        c.stepX = c.stepY = 1;
        c.originX = std::round(c.originX);
        c.originY = std::round(c.originY);
    }
    // The level's extent in target pixels.
    double x0 = (0 - c.originX) / c.stepX, x1 = (level.width - c.originX) / c.stepX;
    double y0 = (0 - c.originY) / c.stepY, y1 = (level.height - c.originY) / c.stepY;
    // Rounds inwards, so only target pixels wholly inside the level count as covered: 0.4 to 99.6
    // becomes 1 to 99. The limits keep the conversion to int in range.
    int ix0 = int(std::ceil(std::max(-1e7, x0))), iy0 = int(std::ceil(std::max(-1e7, y0)));
    int ix1 = int(std::floor(std::min(1e7, x1))), iy1 = int(std::floor(std::min(1e7, y1)));
    c.covered = IntersectRect({ix0, iy0, ix1 - ix0, iy1 - iy0}, view.viewport);
    return c;
}

RectInt PictureCache::BoxOnTarget(const CacheCopy& c, const RectInt& box) const {
    const double margin = 2; // what the copy's filter reads, and a pixel
    // Inverse of the copy's mapping, rounded outwards so that no pixel the box influences is
    // missed. With step 0.5 and origin 0, a box from 10 to 20 becomes 15 to 45.
    double x0 = (box.x - margin - c.originX) / c.stepX - 1,
           x1 = (box.xMax() + margin - c.originX) / c.stepX + 1;
    double y0 = (box.y - margin - c.originY) / c.stepY - 1,
           y1 = (box.yMax() + margin - c.originY) / c.stepY + 1;
    int ix0 = int(std::floor(std::max(-1e7, x0))), iy0 = int(std::floor(std::max(-1e7, y0)));
    int ix1 = int(std::ceil(std::min(1e7, x1))), iy1 = int(std::ceil(std::min(1e7, y1)));
    return IntersectRect({ix0, iy0, ix1 - ix0, iy1 - iy0}, c.covered);
}

RectInt PictureCache::ReadRect(const CacheCopy& c) const {
    if (c.covered.Empty()) return {};
    // Samples are taken at pixel centres, hence the halves. Covered 0 to 100 at step 0.5 and
    // origin 0 samples 0.25 to 49.75, which reads level pixels 0 to 51 once widened and clipped.
    double x0 = c.originX + (c.covered.x + 0.5) * c.stepX,
           x1 = c.originX + (c.covered.xMax() - 0.5) * c.stepX;
    double y0 = c.originY + (c.covered.y + 0.5) * c.stepY,
           y1 = c.originY + (c.covered.yMax() - 0.5) * c.stepY;
    int ix0 = int(std::floor(std::max(-1e7, std::min(x0, x1)))) - 1;
    int iy0 = int(std::floor(std::max(-1e7, std::min(y0, y1)))) - 1;
    int ix1 = int(std::ceil(std::min(1e7, std::max(x0, x1)))) + 1;
    int iy1 = int(std::ceil(std::min(1e7, std::max(y0, y1)))) + 1;
    return IntersectRect({ix0, iy0, ix1 - ix0, iy1 - iy0}, {0, 0, c.level->width, c.level->height});
}

// Expects an empty slot: replacing a tile here would leave the old one's bytes in tileBytes. Cores
// divide the level without overlap, while rect adds a border shared with the neighbours, so each
// tile can be filtered on its own. The returned pointer lasts until the tile is dropped.
CacheTile* PictureCache::MakeTile(CacheLevel& level, int column, int row) {
    auto tile = std::make_unique<CacheTile>();
    tile->core = {column * tileSize, row * tileSize, 0, 0};
    tile->core.width = std::min(tileSize, level.width - tile->core.x);
    tile->core.height = std::min(tileSize, level.height - tile->core.y);
    tile->rect = IntersectRect({tile->core.x - border, tile->core.y - border, tile->core.width + 2 * border,
                                tile->core.height + 2 * border},
                               {0, 0, level.width, level.height});
    tile->pixels.Resize(tile->rect.width, tile->rect.height);
    tileBytes += tile->pixels.pixels.size() * sizeof(uint32_t);
    auto& slot = level.tiles[size_t(row) * size_t(level.columns) + size_t(column)];
    slot = std::move(tile);
    return slot.get();
}

void PictureCache::DropTile(CacheLevel& level, size_t index) {
    auto& slot = level.tiles[index];
    if (!slot) return;
    // Must come before the reset, which would free the CacheBelow without taking its bytes off
    // tileBytes.
    DropBelow(*slot);
    tileBytes -= slot->pixels.pixels.size() * sizeof(uint32_t);
    slot.reset();
}

// The key is stored only on creation; an existing CacheBelow comes back with the key and cells it
// has, whatever key is passed.
CacheBelow& PictureCache::BelowOf(CacheTile& tile, const SortKey& key, uint64_t frame) {
    if (!tile.below) {
        tile.below = std::make_unique<CacheBelow>();
        CacheBelow& b = *tile.below;
        b.key = key;
        b.pixels.Resize(tile.rect.width, tile.rect.height);
        b.columns = (tile.rect.width + CacheBelow::cellSize - 1) / CacheBelow::cellSize;
        b.rows = (tile.rect.height + CacheBelow::cellSize - 1) / CacheBelow::cellSize;
        b.valid.assign(size_t(b.columns) * size_t(b.rows), 0);
        tileBytes += b.pixels.pixels.size() * sizeof(uint32_t);
    }
    tile.below->usedFrame = frame;
    return *tile.below;
}

void PictureCache::DropBelow(CacheTile& tile) {
    if (!tile.below) return;
    tileBytes -= tile.below->pixels.pixels.size() * sizeof(uint32_t);
    tile.below.reset();
}

// The ranges are inclusive. The result is one bounding box, so it can include cells in the other
// state: if cells 1 and 3 match and 2 does not, it spans 1 to 3.
RectInt CacheBelow::CellsBox(const RectInt& rect, int cx0, int cx1, int cy0, int cy1, bool made) const {
    // Starts inside out, so that x1 < x0 still holds afterwards if no cell matched.
    int x0 = cx1 + 1, x1 = cx0 - 1, y0 = cy1 + 1, y1 = cy0 - 1;
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx)
            if ((valid[size_t(cy) * size_t(columns) + size_t(cx)] != 0) == made) {
                x0 = std::min(x0, cx), x1 = std::max(x1, cx);
                y0 = std::min(y0, cy), y1 = std::max(y1, cy);
            }
    if (x1 < x0) return {};
    return IntersectRect(
        {rect.x + x0 * cellSize, rect.y + y0 * cellSize, (x1 - x0 + 1) * cellSize, (y1 - y0 + 1) * cellSize},
        rect);
}

// The answer is in whole cells and may reach beyond clip. With cells of 32 and rect at 0, a clip
// from 40 to 70 touches cells 1 and 2, giving 32 to 96 if both are missing.
RectInt CacheBelow::Missing(const RectInt& rect, const RectInt& clip) const {
    const RectInt c = IntersectRect(clip, rect);
    if (c.Empty()) return {};
    return CellsBox(rect, (c.x - rect.x) / cellSize, (c.xMax() - 1 - rect.x) / cellSize,
                    (c.y - rect.y) / cellSize, (c.yMax() - 1 - rect.y) / cellSize, false);
}

void CacheBelow::Mark(const RectInt& rect, const RectInt& box) {
    const RectInt c = IntersectRect(box, rect);
    if (c.Empty()) return;
    // Only cells wholly inside the box: a box Missing gave holds whole cells (clipped at the rect).
    const int cx0 = (c.x - rect.x + cellSize - 1) / cellSize, cy0 = (c.y - rect.y + cellSize - 1) / cellSize;
    // With cells of 32 and a rect from 0 to 100, a box from 40 to 100 marks cells 2 and 3: cell 1
    // is only partly inside, and cell 3 counts as whole because the rect cuts it at 100.
    for (int cy = cy0; cy < rows; ++cy) {
        if (std::min(rect.y + (cy + 1) * cellSize, rect.yMax()) > c.yMax()) break;
        for (int cx = cx0; cx < columns; ++cx) {
            if (std::min(rect.x + (cx + 1) * cellSize, rect.xMax()) > c.xMax()) break;
            valid[size_t(cy) * size_t(columns) + size_t(cx)] = 1;
        }
    }
}

RectInt CacheBelow::MadeBox(const RectInt& rect) const {
    return CellsBox(rect, 0, columns - 1, 0, rows - 1, true);
}

int PictureCache::TileCount() const {
    int n = 0;
    for (const CacheLevel& level : levels)
        for (const auto& tile : level.tiles)
            n += tile ? 1 : 0;
    return n;
}

void PictureCache::Trim(uint64_t frame) {
    const double budget = std::max(0.0, double(config.budgetMiB)) * 1024 * 1024;
    while (double(tileBytes) > budget) {
        // The tile shown longest ago, of any level; the ones shown now always stay.
        CacheLevel* oldestLevel = nullptr;
        size_t oldestIndex = 0;
        // Starting at the current frame with a strict comparison leaves out tiles shown now. If
        // only those remain, the loop ends over budget.
        uint64_t oldest = frame;
        for (CacheLevel& level : levels)
            for (size_t i = 0; i < level.tiles.size(); ++i)
                if (level.tiles[i] && level.tiles[i]->shownFrame < oldest) {
                    oldest = level.tiles[i]->shownFrame;
                    oldestLevel = &level;
                    oldestIndex = i;
                }
        if (!oldestLevel) return;
        DropTile(*oldestLevel, oldestIndex);
    }
}

int PictureCache::CopyTo(Bitmap& dest, const RectInt& clip, const CacheCopy& c, bool blend) const {
    const CacheLevel& level = *c.level;
    const RectInt read = ReadRect(c);
    if (read.Empty()) return 0;
    // The target pixels whose sample falls in [from, to) of the level; the outer tiles also take
    // the samples beyond the level's edge (clamped there, as a whole bitmap would be).
    auto first = [](double from, double origin, double step) {
        // First target pixel whose centre samples at or after from: at step 0.5 and origin 0, 256
        // gives 512, which samples 256.25. Neighbouring tiles compute the same boundary, so no
        // pixel is copied twice, which would show when blending.
        return int(std::ceil(std::max(-1e7, std::min(1e7, (from - origin) / step - 0.5))));
    };
    int copies = 0;
    const int c0 = read.x / tileSize, c1 = (read.xMax() - 1) / tileSize;
    const int r0 = read.y / tileSize, r1 = (read.yMax() - 1) / tileSize;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column) {
            const CacheTile* tile = level.tiles[size_t(row) * size_t(level.columns) + size_t(column)].get();
            // The target keeps its pixels where a tile is absent, and the tile is not counted in
            // the result.
            if (!tile) continue;
            const RectInt& core = tile->core;
            int x0 = column == 0 ? -10000000 : first(core.x, c.originX, c.stepX);
            int x1 = column == level.columns - 1 ? 10000000 : first(core.xMax(), c.originX, c.stepX);
            int y0 = row == 0 ? -10000000 : first(core.y, c.originY, c.stepY);
            int y1 = row == level.rows - 1 ? 10000000 : first(core.yMax(), c.originY, c.stepY);
            // Outer tiles have open ranges, so clip alone bounds them; it is not cut to c.covered
            // here.
            RectInt part = IntersectRect({x0, y0, x1 - x0, y1 - y0}, clip);
            if (part.Empty()) continue;
            // The origin moves to the tile's own first pixel, which is that of rect with its
            // border, not of core.
            Raster::ScaledCopy(dest, part, tile->pixels, c.originX - tile->rect.x, c.originY - tile->rect.y,
                               c.stepX, c.stepY, blend);
            ++copies;
        }
    return copies;
}

} // namespace Korvane::Engine::detail
