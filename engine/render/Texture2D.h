// Textures: pictures the renderer can draw.
//
// - Texture: what every drawable picture shares (size, filter, a unique id the graphics device
//   keys its uploads by). Textures are shared through std::shared_ptr so components that hold one
//   stay copyable.
// - Texture2D: CPU pixels (an Image, straight-alpha RGBA, row 0 at the top) plus a version
//   counter. SetPixel/SetPixels only change the CPU copy; Apply() bumps the version, and the
//   device re-uploads a texture whose version it has not seen. Coordinates are top-left origin
//   like Image. With `mipmaps` set, the renderer draws a minified texture from box-filtered
//   half-size levels (averaged in premultiplied alpha, stored straight) instead of skipping texels.
// - RenderTexture: a camera target kept on the device (never read back unless captured). Its
//   contentVersion grows whenever a camera redraws any part of it, so whatever shows it (a UI raw
//   image) knows to redraw too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/render/Image.h"

namespace Korvane::Engine {

enum class FilterMode { Point = 0, Bilinear = 1 };

class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    // Never reused within a process; the graphics device caches uploads under it.
    uint64_t id() const { return textureId; }
    // Grows with every change of the pixels the device must show.
    virtual uint64_t version() const = 0;
    virtual bool IsRenderTexture() const { return false; }

    // Assigning it tells every render system.
    KORVANE_TRACKED(Texture, FilterMode, filterMode, SharedChanged) = FilterMode::Bilinear;
    std::string name;

protected:
    Texture(int width, int height);
    void SharedChanged();
    int w = 0, h = 0;

private:
    uint64_t textureId;
};

class Texture2D final : public Texture {
public:
    // A width x height texture, transparent black; negative sizes give an empty texture.
    Texture2D(int width, int height);
    explicit Texture2D(Image pixels);
    static std::shared_ptr<Texture2D> Create(int width, int height);
    static std::shared_ptr<Texture2D> FromImage(Image pixels);

    Color GetPixel(int x, int y) const { return ToColor(pixels.GetPixel(x, y)); }
    Color32 GetPixel32(int x, int y) const { return pixels.GetPixel(x, y); }
    void SetPixel(int x, int y, const Color& c) { pixels.SetPixel(x, y, ToColor32(c)); }
    void SetPixel32(int x, int y, Color32 c) { pixels.SetPixel(x, y, c); }
    // Replaces all pixels and the size with the image (takes effect on the device after Apply).
    void SetImage(Image image);
    // Copies `source` (screen pixels, top-left origin) of the last composed frame into this
    // texture at (destX, destY). Needs a running RenderSystem; logs and leaves pixels alone
    // otherwise. Call Apply() afterwards, as for SetPixel.
    void ReadPixels(const RectInt& source, int destX, int destY);
    // Makes the CPU pixels the ones the device shows.
    void Apply();

    const Image& image() const { return pixels; }
    Image& image() { return pixels; }
    uint64_t version() const override { return ver; }

    // Opt-in: the renderer may draw this texture from its smaller levels when minified.
    KORVANE_TRACKED(Texture2D, bool, mipmaps, SharedChanged) = false;
    // Levels down to 1x1 (1 for an empty texture); level 0 is image().
    int MipLevelCount() const;
    // Level k (clamped to the valid range), made on first use from the applied pixels and
    // remade after Apply().
    const Image& MipLevel(int level) const;
    // Half the size (rounded up, at least 1); odd edges average the texels that exist.
    static Image Downsample(const Image& source);

private:
    Image pixels;
    uint64_t ver = 1;
    mutable std::vector<Image> mipCache; // levels 1..
    mutable uint64_t mipVersion = 0;
};

class RenderTexture final : public Texture {
public:
    // Sizes are clamped to 1..8192.
    RenderTexture(int width, int height);
    static std::shared_ptr<RenderTexture> Create(int width, int height);

    bool IsRenderTexture() const override { return true; }
    uint64_t version() const override { return contentVersion; }
    // Called by the render system whenever it draws into this target.
    void MarkContentChanged() { ++contentVersion; }

private:
    uint64_t contentVersion = 1;
};

} // namespace Korvane::Engine
