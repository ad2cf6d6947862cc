/*
 * Keeps converted bitmaps by texture id and mip level, and redoes a level only when its texture's
 * version differs from the one recorded. Pixels and Coverage reach ordinary textures through
 * LevelOf, while Pixels sends render textures to Target. Release notices only queue ids, and the
 * entries stay in the map until FreeReleased runs.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/render/RenderInternal.h"

namespace Korvane::Engine {

TextureCache::TextureCache() {
    detail::AddTextureReleaseListener(&TextureCache::OnReleased, this);
}

TextureCache::~TextureCache() {
    detail::RemoveTextureReleaseListener(this);
}

void TextureCache::OnReleased(uint64_t id, void* user) {
    static_cast<TextureCache*>(user)->released.push_back(id);
}

// The result refers to a member that the next call clears, so use the ids before calling again.
const std::vector<uint64_t>& TextureCache::FreeReleased() {
    freed.clear();
    // erase returns 0 for a texture that was never cached or an id queued twice, so each removed
    // entry is reported once.
    for (uint64_t id : released)
        if (entries.erase(id)) freed.push_back(id);
    released.clear();
    return freed;
}

TextureCache::Level* TextureCache::LevelOf(const Texture& texture, int level) {
    if (texture.width() <= 0 || texture.height() <= 0 || texture.IsRenderTexture()) return nullptr;
    const auto& t2d = static_cast<const Texture2D&>(texture);
    // Without mipmaps every request becomes level 0; with 4 levels, asking for 9 gives 3.
    level = std::clamp(level, 0, t2d.mipmaps ? t2d.MipLevelCount() - 1 : 0);
    Entry& e = entries[texture.id()];
    // Growing the vector can move its Level objects, so pointers got earlier for this texture may
    // no longer hold.
    if (e.levels.size() <= size_t(level)) e.levels.resize(size_t(level) + 1);
    Level& l = e.levels[size_t(level)];
    if (l.version != t2d.version()) {
        const Image& img = level == 0 ? t2d.image() : t2d.MipLevel(level);
        l.bitmap.FromImage(img);
        l.version = t2d.version();
    }
    return l.bitmap.Empty() ? nullptr : &l;
}

const Bitmap* TextureCache::Pixels(const Texture& texture, int level) {
    if (texture.IsRenderTexture() && texture.width() > 0 && texture.height() > 0)
        return Target(static_cast<const RenderTexture&>(texture));
    const Level* l = LevelOf(texture, level);
    return l ? &l->bitmap : nullptr;
}

const RowCoverage* TextureCache::Coverage(const Texture& texture, int level) {
    Level* l = LevelOf(texture, level);
    // Widening to 64 bits first keeps the product from overflowing; 512 x 512 still passes, 513 x
    // 512 does not.
    if (!l || int64_t(l->bitmap.width) * l->bitmap.height > coverageMaxPixels) return nullptr;
    // Coverage has its own version because Pixels may reconvert a level without coverage being
    // asked for.
    if (l->coverageVersion != l->version) {
        l->coverage = RowCoverage::Of(l->bitmap);
        l->coverageVersion = l->version;
    }
    return &l->coverage;
}

Bitmap* TextureCache::Target(const RenderTexture& texture, bool* fresh) {
    Entry& e = entries[texture.id()];
    if (e.levels.empty()) {
        e.levels.resize(1);
        e.target = true;
        e.levels[0].bitmap.Resize(texture.width(), texture.height());
        if (fresh) *fresh = true;
    } else if (fresh) {
        *fresh = false;
    }
    return &e.levels[0].bitmap;
}

const Bitmap* TextureCache::FindTarget(uint64_t textureId) const {
    auto it = entries.find(textureId);
    // The target flag keeps the id of an ordinary cached texture from being answered with its
    // converted copy.
    if (it == entries.end() || !it->second.target) return nullptr;
    return &it->second.levels[0].bitmap;
}

} // namespace Korvane::Engine
