// TextureCache: the render system's premultiplied copies of textures, the pixels the rasteriser
// samples. A Texture2D level is converted on first use and again after every Apply() (one path
// for every level, level 0 included); a RenderTexture's bitmap is the one its cameras draw into,
// so drawing it needs no copy. Entries of destroyed textures are dropped at the next frame.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Rasterizer.h"
#include "engine/render/Texture2D.h"

namespace Korvane::Engine {

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Pixels to sample for `texture` (mip `level` of a Texture2D, clamped), or null when empty.
    const Bitmap* Pixels(const Texture& texture, int level = 0);
    // Where the pixels of a Texture2D level hold anything (RowCoverage), worked out on first use;
    // null for a render texture, whose pixels change as they are drawn, and for a picture larger
    // than coverageMaxPixels (a page's raster: reading it all would stall the frame it arrives in).
    static constexpr int64_t coverageMaxPixels = 512 * 512;
    const RowCoverage* Coverage(const Texture& texture, int level = 0);
    // A render texture's pixels, made (cleared) at its size on first use; `fresh` is set then.
    Bitmap* Target(const RenderTexture& texture, bool* fresh = nullptr);
    // The render texture's pixels if they exist.
    const Bitmap* FindTarget(uint64_t textureId) const;
    // Forgets textures destroyed since the last call; returns their ids.
    const std::vector<uint64_t>& FreeReleased();

  private:
    struct Level {
        Bitmap bitmap;
        uint64_t version = 0;
        RowCoverage coverage;
        uint64_t coverageVersion = 0;
    };
    struct Entry {
        std::vector<Level> levels; // index = mip level
        bool target = false;
    };
    // A Texture2D level, converted when its texture changed; null when empty.
    Level* LevelOf(const Texture& texture, int level);
    static void OnReleased(uint64_t id, void* user);
    std::unordered_map<uint64_t, Entry> entries;
    std::vector<uint64_t> released, freed;
};

} // namespace Korvane::Engine
