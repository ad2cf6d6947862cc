/*
 * Implements the CPU side of textures: their ids, pixel edits, smaller levels and the notice given
 * when one dies. Edits change only the stored image until Apply raises the version, which also
 * makes the cached levels be rebuilt on next use. Changes that renderers must notice go through
 * SharedChanged. When a texture is destroyed, each registered listener is called with its id, so
 * anything kept under that id can be dropped.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderInternal.h"
#include "engine/render/RenderSystem.h"

namespace Korvane::Engine {

namespace {
// Starts at 1, so 0 is never a texture's id. The counter is a plain integer, so textures must not
// be created on several threads at once.
uint64_t nextTextureId = 1;
struct Listener {
    detail::TextureReleaseHook hook;
    void* user;
};
std::vector<Listener>& Listeners() {
    static auto* list = new std::vector<Listener>(); // never freed: textures may die during static teardown
    return *list;
}
} // namespace

void detail::AddTextureReleaseListener(TextureReleaseHook hook, void* user) {
    Listeners().push_back({hook, user});
}

// Removes every entry registered with this `user`, whatever its hook; an unknown `user` changes
// nothing.
void detail::RemoveTextureReleaseListener(void* user) {
    auto& l = Listeners();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Listener& x) { return x.user == user; }), l.end());
}

Texture::Texture(int width, int height)
    : w(std::max(0, width)), h(std::max(0, height)), textureId(nextTextureId++) {}

// The derived part is already gone here, so hooks get the id and not the texture. A hook must not
// add or remove listeners, since that would change the list being walked.
Texture::~Texture() {
    for (const Listener& l : Listeners())
        l.hook(textureId, l.user);
}

Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels(std::max(0, width), std::max(0, height)) {}

// The base class is initialised before `pixels`, so the size is read before the image is moved
// away.
Texture2D::Texture2D(Image image) : Texture(image.Width(), image.Height()), pixels(std::move(image)) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
    return std::make_shared<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::FromImage(Image image) {
    return std::make_shared<Texture2D>(std::move(image));
}

void Texture::SharedChanged() {
    detail::RenderLog::SharedChanged();
}

void Texture2D::Apply() {
    ++ver;
    SharedChanged();
}

void Texture2D::SetImage(Image image) {
    // The size must then come from `pixels`, because `image` has been moved from.
    pixels = std::move(image);
    w = pixels.Width();
    h = pixels.Height();
    SharedChanged(); // the size shows at once
}

void Texture2D::ReadPixels(const RectInt& source, int destX, int destY) {
    RenderSystem* rs = RenderSystem::Current();
    if (!rs) {
        Debug::LogError("Texture2D.ReadPixels: nothing is being rendered");
        return;
    }
    Image frame = rs->CaptureScreen();
    if (frame.Empty()) {
        Debug::LogError("Texture2D.ReadPixels: no frame has been rendered yet");
        return;
    }
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            // Source pixels outside the frame are skipped and leave their destination as it was.
            // With source.x = -2, the first two columns are skipped and the third reads frame
            // column 0.
            int sx = source.x + x, sy = source.y + y;
            if (sx < 0 || sy < 0 || sx >= frame.Width() || sy >= frame.Height()) continue;
            pixels.SetPixel(destX + x, destY + y, frame.GetPixel(sx, sy));
        }
}

// Halves with the same rounding up as Downsample, so the count matches the levels it makes: 5x3,
// 3x2, 2x1, 1x1 gives 4.
int Texture2D::MipLevelCount() const {
    int n = 1;
    for (int x = pixels.Width(), y = pixels.Height(); x > 1 || y > 1; x = (x + 1) / 2, y = (y + 1) / 2)
        ++n;
    return pixels.Empty() ? 1 : n;
}

// Levels are built one from another, only as far as asked. Asking for a deeper level can move the
// cached images, so a reference to a smaller `level` number above 0 should not be kept across
// calls.
const Image& Texture2D::MipLevel(int level) const {
    level = std::clamp(level, 0, MipLevelCount() - 1);
    if (level == 0) return pixels;
    // `mipVersion` starts at 0 and `ver` at 1, so the first request always lands here.
    if (mipVersion != ver) {
        mipCache.clear();
        mipVersion = ver;
    }
    while (int(mipCache.size()) < level)
        mipCache.push_back(Downsample(mipCache.empty() ? pixels : mipCache.back()));
    return mipCache[size_t(level - 1)];
}

Image Texture2D::Downsample(const Image& src) {
    int sw = src.Width(), sh = src.Height();
    if (sw <= 0 || sh <= 0) return {};
    int dw = std::max(1, (sw + 1) / 2), dh = std::max(1, (sh + 1) / 2);
    Image out(dw, dh);
    const Color32* in = src.Pixels().data();
    Color32* dst = out.Pixels().data();
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Premultiplied sums, so transparent texels add no colour (no dark fringes).
            uint32_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int sx = x * 2 + dx, sy = y * 2 + dy;
                    // With an odd size, the last column or row has no neighbour, so `n` can be 2
                    // or 1, but never 0.
                    if (sx >= sw || sy >= sh) continue;
                    const Color32& c = in[size_t(sy) * size_t(sw) + size_t(sx)];
                    r += uint32_t(c.r) * c.a;
                    g += uint32_t(c.g) * c.a;
                    b += uint32_t(c.b) * c.a;
                    a += c.a;
                    ++n;
                }
            Color32& o = dst[size_t(y) * size_t(dw) + size_t(x)];
            if (a == 0) {
                o = {0, 0, 0, 0};
                continue;
            }
            // Straight colour = premultiplied sum / alpha sum (the counts cancel).
            o.r = uint8_t(std::min<uint32_t>(255, (r + a / 2) / a));
            o.g = uint8_t(std::min<uint32_t>(255, (g + a / 2) / a));
            o.b = uint8_t(std::min<uint32_t>(255, (b + a / 2) / a));
            // Alpha is averaged over the texels that exist, rounded to nearest. Two opaque red and
            // two clear texels give alpha (510 + 2) / 4 = 128, while red stays 255.
            o.a = uint8_t((a + n / 2) / n);
        }
    return out;
}

RenderTexture::RenderTexture(int width, int height)
    : Texture(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192)) {
    // Tests the requested size, since `w` and `h` already hold the clamped one.
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        Debug::LogWarning("RenderTexture size " + std::to_string(width) + "x" + std::to_string(height) +
                          " clamped to " + std::to_string(w) + "x" + std::to_string(h));
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

} // namespace Korvane::Engine
