// Image: a CPU-side RGBA8 picture, straight (not premultiplied) alpha, row 0 at the top.
// It is what SVG rasterisation, PNG decoding and screen capture produce and what textures are
// made from. Out-of-range reads give transparent black and out-of-range writes are ignored, so
// callers never need to guard coordinates themselves.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace Korvane::Engine {

// Integer rectangle in pixels, top-left origin.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr RectInt() = default;
    constexpr RectInt(int x_, int y_, int w_, int h_) : x(x_), y(y_), width(w_), height(h_) {}
    int xMin() const { return x; }
    int yMin() const { return y; }
    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const RectInt&) const = default;
};

// 0..1 floats to bytes, rounded; out-of-range values are clamped.
Color32 ToColor32(const Color& c);
Color ToColor(Color32 c);

class Image {
public:
    Image() = default;
    // A width x height image filled with `fill`; negative sizes give an empty image.
    Image(int width, int height, Color32 fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width <= 0 || height <= 0; }

    // Row-major, width * height entries, row 0 = top row.
    const std::vector<Color32>& Pixels() const { return pixels; }
    std::vector<Color32>& Pixels() { return pixels; }
    const Color32* Row(int y) const { return pixels.data() + size_t(y) * size_t(width); }
    Color32* Row(int y) { return pixels.data() + size_t(y) * size_t(width); }

    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);

    // The part of the image inside `area`, clipped to the image; empty when they do not overlap.
    Image Crop(const RectInt& area) const;
    // Smallest rectangle holding every pixel whose alpha exceeds `threshold`; empty if none does.
    RectInt AlphaBounds(uint8_t threshold = 0) const;

    bool operator==(const Image&) const = default;

private:
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

} // namespace Korvane::Engine
