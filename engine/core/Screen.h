// Screen: the size of the drawable area in pixels, kept by the platform's window or the offscreen
// target.
#pragma once

namespace Korvane::Engine {

class Screen {
public:
    static int width() { return w; }
    static int height() { return h; }
    static float dpi() { return dotsPerInch; }
    static void SetSize(int width, int height) {
        w = width;
        h = height;
    }
    static void SetDpi(float value) { dotsPerInch = value; }

private:
    static inline int w = 1280;
    static inline int h = 800;
    static inline float dotsPerInch = 96;
};

} // namespace Korvane::Engine
