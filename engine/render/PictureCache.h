// PictureCache (internal to the render system): a camera's picture cache, kept as tiles at a few
// levels of resolution.
//
// - Levels: the cache's world rectangle at pixelsPerUnit (the closest zoom), at half that and at
//   smallPixelsPerUnit (the usual zoom) when there is one. Each level is composed like a camera of its own,
//   with its own pieces and damage tracking, directly at its resolution (never filtered down from a sharper
//   one).
// - A view shows the smallest level it magnifies by at most 1.2, so only that level is kept up
//   to date in a frame. A level left unused keeps its pieces and tiles (the tiles within the
//   memory budget, as ever): used again, the damage tracker finds what changed meanwhile, so
//   coming back to it (the magnifier at the next stroke) costs what changed, not the whole
//   drawing again. Unused for long, it lets go of its pictures below changes.
// - Tiles are made when a view first needs them. A changed tile the view does not show is
//   dropped rather than redrawn (a new picture costs what is on screen), unless it was shown in
//   the last couple of seconds and changed in a small part only (a stroke just outside a moving
//   view, the magnifier's: redrawing that costs less than making the tile again); tiles not shown are
//   let go, least recently shown first, while the tiles exceed the memory budget.
// - Each tile holds a border of two pixels beyond its own, so copying tile by tile reads the
//   same pixels a copy from one whole bitmap would.
// - Below the stroke being drawn: a tile redrawn where pieces changed keeps a second picture of
//   itself with only the pieces sorted before the lowest changed one (CacheBelow), made cell by
//   cell as the changes reach them. While the same pieces go on changing, a redraw copies that
//   picture and draws only them, so it costs what changes, not how much lies under it. A stroke
//   begun above the last one adds the last one to that picture and goes on from there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderPieces.h"

namespace Korvane::Engine::detail {

// A tile as drawn with only the pieces sorted before `key`, valid in the cells marked (cells of
// `cellSize` level pixels from the tile's rect's corner).
struct CacheBelow {
    // Small enough to follow a stroke, large enough that what lies below is drawn seldom.
    static constexpr int cellSize = 33;
    SortKey key;
    Bitmap pixels; // the tile's rect
    int columns = 0, rows = 0;
    std::vector<uint8_t> valid;
    uint64_t usedFrame = 0;

    // The cells under `clip` (level pixels) not yet made, as one box of whole cells within `rect`
    // (level pixels; empty when all are made).
    RectInt Missing(const RectInt& rect, const RectInt& clip) const;
    // Marks the cells `box` (a box Missing gave) covers as made.
    void Mark(const RectInt& rect, const RectInt& box);
    // The box of the cells made (level pixels, within `rect`; empty when none is).
    RectInt MadeBox(const RectInt& rect) const;

  private:
    // The box (level pixels, within `rect`) of the cells in columns cx0..cx1, rows cy0..cy1 that
    // are made (or not).
    RectInt CellsBox(const RectInt& rect, int cx0, int cx1, int cy0, int cy1, bool made) const;
};

struct CacheTile {
    RectInt core; // level pixels this tile shows
    RectInt rect; // level pixels it holds: the core and its border, within the level
    Bitmap pixels;
    uint64_t shownFrame = 0;
    std::unique_ptr<CacheBelow> below;
    // The lowest key changed at its last redraw, and when: a key changing again soon (a stroke
    // being drawn) gets a picture below it; a change made once (a sticker) is just redrawn.
    SortKey changedKey;
    uint64_t changedFrame = 0;
};

struct CacheLevel {
    Mapping mapping; // world -> level pixels
    int width = 0, height = 0;
    int columns = 0, rows = 0;
    std::vector<std::unique_ptr<CacheTile>> tiles; // columns x rows; null = not made
    std::unordered_map<uint64_t, OwnerCache> owners;
    CameraState state;
    bool hasState = false;
    uint64_t usedFrame = 0;
};

// How a view samples a level: level pixel = origin + (target pixel + 0.5) * step.
struct CacheCopy {
    const CacheLevel* level = nullptr;
    double originX = 0, originY = 0, stepX = 1, stepY = 1;
    RectInt covered; // target pixels within the view that show the level
};

class PictureCache {
  public:
    static constexpr int tileSize = 256;
    static constexpr int border = 2;
    static constexpr int largestSide = 4096;      // of the sharpest level
    static constexpr uint64_t unusedFrames = 300; // then an unused level lets go of its pictures below
    static constexpr uint64_t recentFrames = 120; // a tile shown this recently is kept up to date
    static constexpr uint64_t belowFrames = 600;  // a picture below changes is kept this long unused
    static constexpr uint64_t againFrames = 30;   // a key changing again within this is being drawn

    explicit PictureCache(const CameraPictureCache& config);
    const CameraPictureCache& Config() const { return config; }

    int LevelCount() const { return int(levels.size()); }
    CacheLevel& Level(int i) { return levels[size_t(i)]; }
    const CacheLevel& Level(int i) const { return levels[size_t(i)]; }
    // The level a view at `view` (world -> its target's pixels) shows.
    int LevelFor(const Mapping& view) const;
    // Marks a level used this frame; then Settle lets go of what levels unused now hold.
    void Use(int level, uint64_t frame) { levels[size_t(level)].usedFrame = frame; }
    void Settle(uint64_t frame);
    // Different for every cache made: who shows one can tell a new one at the same address.
    uint64_t Serial() const { return serial; }

    CacheCopy CopyOf(int level, const CameraState& view) const;
    // Target pixels a changed box of the level reaches through the copy (plus a pixel).
    RectInt BoxOnTarget(const CacheCopy& copy, const RectInt& box) const;
    // Level pixels the copy reads (tiles and their borders included).
    RectInt ReadRect(const CacheCopy& copy) const;

    // Brings the level's tiles under `needed` (level pixels) up to date: the damaged parts of
    // existing ones are redrawn, missing ones made; damaged tiles outside it are dropped.
    // `draw(tile, clip)` draws the level's pieces within `clip` (level pixels) into the tile.
    // `made` gets the areas drawn (level pixels). Then trims to the budget.
    template <class Draw>
    void Update(int level, const RectInt& needed, const std::vector<RectInt>& damage, bool everything,
                uint64_t frame, Draw&& draw, std::vector<RectInt>& made);

    // Copies the view from its level's tiles into `dest` within `clip`; `blend` composites.
    // Returns the number of tiles read.
    int CopyTo(Bitmap& dest, const RectInt& clip, const CacheCopy& copy, bool blend) const;

    // The tile's picture below, used this frame; a new one below `key` (no cell made) when it has
    // none. The caller keeps a kept one's key up to date.
    CacheBelow& BelowOf(CacheTile& tile, const SortKey& key, uint64_t frame);
    void DropBelow(CacheTile& tile);

    size_t TileBytes() const { return tileBytes; }
    int TileCount() const;

  private:
    CacheTile* MakeTile(CacheLevel& level, int column, int row);
    void DropTile(CacheLevel& level, size_t index);
    void Trim(uint64_t frame);

    CameraPictureCache config;
    std::vector<CacheLevel> levels; // smallest first
    uint64_t serial;
    size_t tileBytes = 0;
};

template <class Draw>
void PictureCache::Update(int li, const RectInt& needed, const std::vector<RectInt>& damage, bool everything,
                          uint64_t frame, Draw&& draw, std::vector<RectInt>& made) {
    CacheLevel& level = levels[size_t(li)];
    if (everything)
        for (size_t i = 0; i < level.tiles.size(); ++i)
            DropTile(level, i);
    for (int row = 0; row < level.rows; ++row)
        for (int column = 0; column < level.columns; ++column) {
            size_t index = size_t(row) * size_t(level.columns) + size_t(column);
            CacheTile* tile = level.tiles[index].get();
            if (tile && tile->below && tile->below->usedFrame + belowFrames < frame) DropBelow(*tile);
            RectInt core{column * tileSize, row * tileSize, 0, 0};
            core.width = std::min(tileSize, level.width - core.x);
            core.height = std::min(tileSize, level.height - core.y);
            bool wanted = RectsOverlap(core, needed);
            if (tile) {
                bool damaged = false;
                for (const RectInt& box : damage)
                    damaged = damaged || RectsOverlap(box, tile->rect);
                if (!damaged) {
                    if (wanted) tile->shownFrame = frame;
                    continue;
                }
                if (!wanted) {
                    // Shown a moment ago and changed a little (a stroke at the edge of a moving
                    // view): redrawn, as the view is likely back soon and making it again
                    // would cost the whole tile. Otherwise (a new picture) dropped.
                    int64_t changed = 0;
                    for (const RectInt& box : damage) {
                        const RectInt clip = IntersectRect(box, tile->rect);
                        changed += int64_t(clip.width) * clip.height;
                    }
                    const int64_t area = int64_t(tile->rect.width) * tile->rect.height;
                    if (tile->shownFrame + recentFrames < frame || changed * 8 > area) {
                        DropTile(level, index);
                        continue;
                    }
                }
                for (const RectInt& box : damage) {
                    RectInt clip = IntersectRect(box, tile->rect);
                    if (clip.Empty()) continue;
                    draw(*tile, clip);
                    made.push_back(IntersectRect(clip, tile->core));
                }
                if (wanted) tile->shownFrame = frame;
            } else if (wanted) {
                tile = MakeTile(level, column, row);
                draw(*tile, tile->rect);
                made.push_back(tile->core);
                tile->shownFrame = frame;
            }
        }
    Trim(frame);
}

} // namespace Korvane::Engine::detail
