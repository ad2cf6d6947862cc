/*
 * Converts colours between floats and bytes and implements bounds-checked pixel access, cropping
 * and alpha bounds over one row-major array. The constructor sets the size and the array together,
 * and the row arithmetic elsewhere relies on their agreement.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Engine {

namespace {
uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0; // also catches NaN
    if (v >= 1.0f) return 255;
    // Rounds to nearest instead of truncating: 0.5 becomes 127.5 and then 128.
    return uint8_t(std::lround(v * 255.0f));
}
} // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Image::Image(int w, int h, Color32 fill) {
    if (w <= 0 || h <= 0) return;
    width = w;
    height = h;
    // Widened before multiplying, since 50000 x 50000 exceeds a 32-bit int.
    pixels.assign(size_t(w) * size_t(h), fill);
}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

void Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[size_t(y) * size_t(width) + size_t(x)] = c;
}

void Image::Fill(Color32 c) { std::fill(pixels.begin(), pixels.end(), c); }

// The result's origin is the clipped corner, not `area`'s: on a 10 pixel wide image, x = -3 with
// width 5 keeps columns 0 and 1.
Image Image::Crop(const RectInt& area) const {
    int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    // 64-bit so a huge rectangle cannot overflow the end coordinate.
    int x1 = int(std::min<long long>((long long)area.x + area.width, width));
    int y1 = int(std::min<long long>((long long)area.y + area.height, height));
    if (x1 <= x0 || y1 <= y0) return {};
    Image out(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) std::copy(Row(y) + x0, Row(y) + x1, out.Row(y - y0));
    return out;
}

// The threshold itself does not count as visible, so 255 always gives an empty rectangle.
RectInt Image::AlphaBounds(uint8_t threshold) const {
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        const Color32* row = Row(y);
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x) {
            if (row[x].a > threshold) {
                if (first < 0) first = x;
                last = x;
            }
        }
        // A row without a hit must be skipped, or its -1 would become the left edge.
        if (first < 0) continue;
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = y;
    }
    if (maxX < 0) return {};
    // The maxima are inclusive, hence the + 1: columns 3 to 5 make width 3.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

} // namespace Korvane::Engine
