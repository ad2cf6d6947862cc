#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define CRELLUNE_AVX2_ROWS 1
#endif

namespace Korvane::Engine {

void Bitmap::Resize(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(size_t(width) * size_t(height), 0u);
}

Image Bitmap::ToImage(bool opaque) const {
    Image out(width, height);
    Color32* dst = out.Pixels().data();
    for (size_t i = 0; i < pixels.size(); ++i) {
        Color32 c = Raster::Unpremultiply(pixels[i]);
        if (opaque) c.a = 255;
        dst[i] = c;
    }
    return out;
}

void Bitmap::FromImage(const Image& image) {
    width = image.Width();
    height = image.Height();
    pixels.resize(size_t(width) * size_t(height));
    const Color32* src = image.Pixels().data();
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = Raster::Premultiply(src[i]);
}

RowCoverage RowCoverage::Of(const Bitmap& bitmap) {
    RowCoverage c;
    c.rows.resize(size_t(std::max(0, bitmap.height)));
    for (int y = 0; y < bitmap.height; ++y) {
        const uint32_t* row = bitmap.Row(y);
        Row& r = c.rows[size_t(y)];
        int from = 0, to = bitmap.width;
        while (from < to && row[from] == 0)
            ++from;
        while (to > from && row[to - 1] == 0)
            --to;
        r.from = from, r.to = to;
        for (int x = from; x < to;) {
            if (row[x] != 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < to && row[end] == 0)
                ++end;
            if (end - x >= holeMin && end - x > r.holeTo - r.holeFrom) r.holeFrom = x, r.holeTo = end;
            x = end;
        }
    }
    return c;
}

namespace Raster {

namespace {

// x / 255 rounded, for two 8-bit products packed at bits 0 and 16.
inline uint32_t Div255Pair(uint32_t x) {
    return ((x + 0x00800080u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t Div255(uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Every channel of a premultiplied pixel times k / 255.
inline uint32_t Scale(uint32_t p, uint32_t k) {
    return Div255Pair((p & 0x00FF00FFu) * k) | (Div255Pair(((p >> 8) & 0x00FF00FFu) * k) << 8);
}

// std::llround (halves away from zero) without the library call, for every span of a picture.
inline int64_t RoundHalfAway(double x) {
    if (!(std::abs(x) < 4503599627370496.0)) return std::llround(x); // 2^52: no fraction left
    const int64_t t = int64_t(x);                                    // towards zero
    const double frac = x - double(t);                               // exact below 2^52
    return frac >= 0.5 ? t + 1 : frac <= -0.5 ? t - 1 : t;
}

inline int Ceil(double v) {
    int i = int(v);
    return i + (v > double(i) ? 1 : 0);
}

// Keeps coordinates where the int conversions below are defined.
inline float Tame(float v) {
    return v > -1e7f ? (v < 1e7f ? v : 1e7f) : -1e7f;
}

inline uint8_t Byte(float v) {
    return v <= 0 ? 0 : v >= 255 ? 255 : uint8_t(v + 0.5f);
}

// An attribute across a triangle: value = base + dx * x + dy * y at pixel centres.
struct Plane {
    float dx = 0, dy = 0, base = 0;
    void Set(float fa, float fb, float fc, const RasterVertex& a, const RasterVertex& b,
             const RasterVertex& c, float invArea) {
        float e1x = b.x - a.x, e1y = b.y - a.y, e2x = c.x - a.x, e2y = c.y - a.y;
        dx = ((fb - fa) * e2y - (fc - fa) * e1y) * invArea;
        dy = ((fc - fa) * e1x - (fb - fa) * e2x) * invArea;
        base = fa - dx * a.x - dy * a.y;
    }
    float Row(int y) const { return base + dy * (float(y) + 0.5f) + dx * 0.5f; }
};

inline void BlendSpan(uint32_t* row, int x0, int x1, uint32_t src) {
    uint32_t a = src >> 24;
    if (a == 255) {
        std::fill(row + x0, row + x1, src);
        return;
    }
    if (src == 0) return;
    uint32_t ia = 255 - a;
    for (int x = x0; x < x1; ++x)
        row[x] = src + Scale(row[x], ia);
}

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) { // f in 0..256
    uint32_t rb = ((a & 0x00FF00FFu) * (256 - f) + (b & 0x00FF00FFu) * f) >> 8;
    uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - f) + ((b >> 8) & 0x00FF00FFu) * f) >> 8;
    return (rb & 0x00FF00FFu) | ((ag & 0x00FF00FFu) << 8);
}

// a + (b - a) * w / 128 per channel, w in 0..128.
inline uint32_t LerpDown(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int ca = int((a >> shift) & 255), cb = int((b >> shift) & 255);
        out |= uint32_t(ca + (((cb - ca) * int(w)) >> 7)) << shift;
    }
    return out;
}

void LerpRows(const uint32_t* a, const uint32_t* b, uint32_t* out, int n, uint32_t w) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), weight = _mm_set1_epi16(short(w));
    for (; i + 4 <= n; i += 4) {
        __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i alo = _mm_unpacklo_epi8(pa, zero), ahi = _mm_unpackhi_epi8(pa, zero);
        __m128i blo = _mm_unpacklo_epi8(pb, zero), bhi = _mm_unpackhi_epi8(pb, zero);
        __m128i lo = _mm_add_epi16(alo, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(blo, alo), weight), 7));
        __m128i hi = _mm_add_epi16(ahi, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bhi, ahi), weight), 7));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        out[i] = LerpDown(a[i], b[i], w);
}

// Bilinear sample at texel coordinates (x, y) of texel centres; edges clamp.
inline uint32_t SampleAt(const Bitmap& t, double x, double y) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    uint32_t wx = uint32_t((x - fx) * 256.0 + 0.5), wy = uint32_t((y - fy) * 256.0 + 0.5);
    int x0 = std::clamp(ix, 0, t.width - 1), x1 = std::clamp(ix + 1, 0, t.width - 1);
    int y0 = std::clamp(iy, 0, t.height - 1), y1 = std::clamp(iy + 1, 0, t.height - 1);
    const uint32_t* r0 = t.Row(y0);
    const uint32_t* r1 = t.Row(y1);
    return Lerp(Lerp(r0[x0], r0[x1], wx), Lerp(r1[x0], r1[x1], wx), wy);
}

// Premultiplied texel times a straight colour.
// A straight-alpha colour premultiplied once, to multiply many texels by.
struct Tint {
    uint32_t a = 255, r = 255, g = 255, b = 255;
    bool white = true;
    explicit Tint(Color32 c)
        : a(c.a), r(Div255(uint32_t(c.r) * c.a)), g(Div255(uint32_t(c.g) * c.a)),
          b(Div255(uint32_t(c.b) * c.a)), white(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {}
    // Premultiplied texel times the colour; the same as Modulate(texel, colour).
    uint32_t operator()(uint32_t texel) const {
        if (white) return texel;
        return Div255((texel >> 24) * a) << 24 | Div255(((texel >> 16) & 255) * r) << 16 |
               Div255(((texel >> 8) & 255) * g) << 8 | Div255((texel & 255) * b);
    }
};

#if defined(__SSE2__)
// Premultiplied c source-over d, four pixels: each channel of d times 255 - a in 16 bits, divided
// by 255 as Div255Pair does, added to c as one 32-bit sum per pixel (Over's sums, to the bit).
inline __m128i Over4(__m128i c, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i k = _mm_xor_si128(_mm_srli_epi32(c, 24), _mm_set1_epi32(255)); // 255 - a
    const __m128i k2 = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    auto scale = [&](__m128i channels, __m128i factor) {
        const __m128i x = _mm_mullo_epi16(channels, factor);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, half), _mm_srli_epi16(x, 8)), 8);
    };
    const __m128i lo = scale(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(k2, k2));
    const __m128i hi = scale(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(k2, k2));
    return _mm_add_epi32(c, _mm_packus_epi16(lo, hi));
}
#endif

#if defined(CRELLUNE_AVX2_ROWS)
// Each channel of d times 255 - a, divided by 255 as Over4 does, for sixteen 16-bit channels.
__attribute__((target("avx2"))) inline __m256i Scale16(__m256i channels, __m256i factor) {
    const __m256i x = _mm256_mullo_epi16(channels, factor);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_srli_epi16(x, 8)), 8);
}

// Over4 eight pixels at a time, on processors that have AVX2 (the same sums: the unpacking and
// packing work within each half as Over4 does within its four pixels).
__attribute__((target("avx2"))) inline __m256i Over8(__m256i c, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k = _mm256_xor_si256(_mm256_srli_epi32(c, 24), _mm256_set1_epi32(255)); // 255 - a
    const __m256i k2 = _mm256_or_si256(k, _mm256_slli_epi32(k, 16));
    const __m256i lo = Scale16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(k2, k2));
    const __m256i hi = Scale16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(k2, k2));
    return _mm256_add_epi32(c, _mm256_packus_epi16(lo, hi));
}

// Untinted texels source-over onto a row, eight at a time; returns how many it did.
__attribute__((target("avx2"))) int OverRowAvx2(uint32_t* out, const uint32_t* src, int n) {
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(c, c)) continue; // all clear
        __m256i* o = reinterpret_cast<__m256i*>(out + i);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(c, alpha), alpha)) == -1) {
            _mm256_storeu_si256(o, c); // all opaque
            continue;
        }
        _mm256_storeu_si256(o, Over8(c, _mm256_loadu_si256(o)));
    }
    return i;
}

bool HasAvx2() {
    static const bool yes = [] {
        __builtin_cpu_init(); // may run before the library's own start-up code
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return yes;
}
#endif

// Texels (premultiplied) times the tint, source-over onto a row: clear texels (a ring's inside, a
// sticker's corners) leave the pixels as they are, opaque ones replace them (c + Scale(d, 255 - a)
// is d for a clear texel and c for an opaque one, as Over gives).
void OverRow(uint32_t* out, const uint32_t* src, int n, const Tint& tint) {
    int i = 0;
#if defined(CRELLUNE_AVX2_ROWS)
    if (tint.white && HasAvx2()) i = OverRowAvx2(out, src, n);
#endif
#if defined(__SSE2__)
    if (tint.white) {
        // Runs of eight clear or eight opaque texels (most of a picture) are skipped or copied
        // whole; the test for both is one load of each half.
        const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xFF000000u));
        for (; i + 8 <= n; i += 8) {
            const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(c0, c1), zero)) == 0xFFFF) continue;
            __m128i* o = reinterpret_cast<__m128i*>(out + i);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(c0, c1), alpha), alpha)) ==
                0xFFFF) {
                _mm_storeu_si128(o, c0);
                _mm_storeu_si128(o + 1, c1);
                continue;
            }
            _mm_storeu_si128(o, Over4(c0, _mm_loadu_si128(o)));
            _mm_storeu_si128(o + 1, Over4(c1, _mm_loadu_si128(o + 1)));
        }
    }
    for (; i + 4 <= n; i += 4) {
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, _mm_setzero_si128())) == 0xFFFF) continue;
        if (!tint.white) {
            alignas(16) uint32_t t[4];
            for (int k = 0; k < 4; ++k)
                t[k] = tint(src[i + k]);
            c = _mm_load_si128(reinterpret_cast<const __m128i*>(t));
        }
        __m128i* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, Over4(c, _mm_loadu_si128(o)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t c = tint(src[i]);
        out[i] = c + Scale(out[i], 255 - (c >> 24));
    }
}

inline uint32_t Modulate(uint32_t texel, Color32 c) {
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return texel;
    uint32_t ta = texel >> 24, tr = (texel >> 16) & 255, tg = (texel >> 8) & 255, tb = texel & 255;
    uint32_t a = Div255(ta * c.a);
    uint32_t r = Div255(tr * Div255(uint32_t(c.r) * c.a)), g = Div255(tg * Div255(uint32_t(c.g) * c.a)),
             b = Div255(tb * Div255(uint32_t(c.b) * c.a));
    return a << 24 | r << 16 | g << 8 | b;
}

struct Span {
    int y, x0, x1;
};

// Walks the rows of a triangle (vertices sorted by y) within [cx0, cx1) x [cy0, cy1), calling
// fill(y, x0, x1) for every non-empty span. Edges are evaluated from their upper end with the
// same arithmetic whichever triangle they belong to, so neighbours meet exactly.
template <class Fill>
void Walk(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, int cx0, int cx1, int cy0,
          int cy1, bool longLeft, Fill&& fill) {
    double ax = a.x, ay = a.y, bx = b.x, by = b.y, cxv = c.x, cyv = c.y;
    double sAC = (cxv - ax) / (cyv - ay);
    double sAB = by > ay ? (bx - ax) / (by - ay) : 0;
    double sBC = cyv > by ? (cxv - bx) / (cyv - by) : 0;
    for (int y = cy0; y < cy1; ++y) {
        double yc = double(y) + 0.5;
        double xLong = ax + (yc - ay) * sAC;
        double xShort = yc < by ? ax + (yc - ay) * sAB : bx + (yc - by) * sBC;
        double xl = longLeft ? xLong : xShort, xr = longLeft ? xShort : xLong;
        int x0 = std::max(cx0, Ceil(xl - 0.5)), x1 = std::min(cx1, Ceil(xr - 0.5));
        if (x0 < x1) fill(y, x0, x1);
    }
}

#if defined(__SSE2__)
// Bilinear, one tint, source-over: four pixels at a time with the scalar path's exact arithmetic
// (Lerp, Tint, Over), so a pixel comes out the same whichever path drew it. Returns where the
// scalar path goes on.
int BilinearSpan4(uint32_t* row, int x, int x1, const Bitmap& t, int64_t u0, int64_t v0, int64_t dU,
                  int64_t dV, const Tint& tint) {
    const int lastX = t.width - 1, lastY = t.height - 1;
    const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256), bias = _mm_set1_epi16(128),
                  full = _mm_set1_epi16(255);
    const __m128i tintLanes = _mm_set_epi16(short(tint.a), short(tint.r), short(tint.g), short(tint.b),
                                            short(tint.a), short(tint.r), short(tint.g), short(tint.b));
    auto lerp = [&](__m128i a, __m128i b, __m128i f) { // (a * (256 - f) + b * f) >> 8
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(c256, f)), _mm_mullo_epi16(b, f)), 8);
    };
    auto div255 = [&](__m128i v) { // as Div255: (v + 128 + ((v + 128) >> 8)) >> 8
        __m128i b = _mm_add_epi16(v, bias);
        return _mm_srli_epi16(_mm_add_epi16(b, _mm_srli_epi16(b, 8)), 8);
    };
    auto div255Pair = [&](__m128i v) { // as Div255Pair: (v + 128 + (v >> 8)) >> 8
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, bias), _mm_srli_epi16(v, 8)), 8);
    };
    for (; x + 4 <= x1; x += 4) {
        alignas(16) uint32_t tl[4], tr[4], bl[4], br[4];
        short fu[4], fv[4];
        for (int k = 0; k < 4; ++k) {
            int64_t U = u0 + dU * (x + k), V = v0 + dV * (x + k);
            int64_t iu = U >> 16, iv = V >> 16;
            fu[k] = short(uint32_t(U >> 8) & 255), fv[k] = short(uint32_t(V >> 8) & 255);
            int xa = int(std::clamp<int64_t>(iu, 0, lastX)), xb = int(std::clamp<int64_t>(iu + 1, 0, lastX));
            int ya = int(std::clamp<int64_t>(iv, 0, lastY)), yb = int(std::clamp<int64_t>(iv + 1, 0, lastY));
            const uint32_t* r0 = t.Row(ya);
            const uint32_t* r1 = t.Row(yb);
            tl[k] = r0[xa], tr[k] = r0[xb], bl[k] = r1[xa], br[k] = r1[xb];
        }
        __m128i TL = _mm_load_si128(reinterpret_cast<const __m128i*>(tl));
        __m128i TR = _mm_load_si128(reinterpret_cast<const __m128i*>(tr));
        __m128i BL = _mm_load_si128(reinterpret_cast<const __m128i*>(bl));
        __m128i BR = _mm_load_si128(reinterpret_cast<const __m128i*>(br));
        __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            auto unpack = [&](__m128i v) {
                return h ? _mm_unpackhi_epi8(v, zero) : _mm_unpacklo_epi8(v, zero);
            };
            int k = 2 * h;
            __m128i FU =
                _mm_set_epi16(fu[k + 1], fu[k + 1], fu[k + 1], fu[k + 1], fu[k], fu[k], fu[k], fu[k]);
            __m128i FV =
                _mm_set_epi16(fv[k + 1], fv[k + 1], fv[k + 1], fv[k + 1], fv[k], fv[k], fv[k], fv[k]);
            __m128i texel = lerp(lerp(unpack(TL), unpack(TR), FU), lerp(unpack(BL), unpack(BR), FU), FV);
            if (!tint.white) texel = div255(_mm_mullo_epi16(texel, tintLanes));
            __m128i srcAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(texel, 0xFF), 0xFF);
            halves[h] =
                _mm_add_epi16(texel, div255Pair(_mm_mullo_epi16(unpack(D), _mm_sub_epi16(full, srcAlpha))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(halves[0], halves[1]));
    }
    return x;
}
#endif

// The rows of a band: the quad p0 p1 p2 p3 drawn as triangles p0 p1 p2 and p0 p2 p3, with p0 p1 and
// p2 p3 level and on the same side of each other. Each side is evaluated from its upper end as
// Walk does, so a row's one span is what the two triangles' spans would make together.
struct Band {
    RasterVertex p[4];
    template <class Fill> void Walk(int cx0, int cx1, int cy0, int cy1, Fill&& fill) const {
        struct Side {
            double x, y, slope;
        };
        auto side = [](const RasterVertex& e, const RasterVertex& f) {
            const RasterVertex &u = e.y <= f.y ? e : f, &l = e.y <= f.y ? f : e;
            return Side{u.x, u.y, (double(l.x) - u.x) / (double(l.y) - u.y)};
        };
        // p0 and p3 are on one side, p1 and p2 on the other.
        Side first = side(p[0], p[3]), second = side(p[1], p[2]);
        if (p[1].x < p[0].x) std::swap(first, second);
        for (int y = cy0; y < cy1; ++y) {
            const double yc = double(y) + 0.5;
            const double xl = first.x + (yc - first.y) * first.slope,
                         xr = second.x + (yc - second.y) * second.slope;
            int x0 = std::max(cx0, Ceil(xl - 0.5)), x1 = std::min(cx1, Ceil(xr - 0.5));
            if (x0 < x1) fill(y, x0, x1);
        }
    }
};

// With `band`, draws the band a b c, a c d (Band) instead of the triangle a b c: the same pixels,
// a row at a time. The caller checks that d takes the colour and texel a b c give it.
void DrawTriangle(Bitmap& bitmap, const RectInt& clip, RasterVertex a, RasterVertex b, RasterVertex c,
                  const TextureView* tex, const RasterVertex* band = nullptr) {
    if (!std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) return; // a NaN or infinity among them
    a.x = Tame(a.x), a.y = Tame(a.y), b.x = Tame(b.x), b.y = Tame(b.y), c.x = Tame(c.x), c.y = Tame(c.y);
    Band quad;
    if (band) {
        if (!std::isfinite(band->x + band->y)) return;
        quad.p[0] = a, quad.p[1] = b, quad.p[2] = c, quad.p[3] = *band;
        quad.p[3].x = Tame(band->x), quad.p[3].y = Tame(band->y);
    }
    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    if (band) minX = std::min(minX, quad.p[3].x), maxX = std::max(maxX, quad.p[3].x);
    int px0 = std::max(clip.x, Ceil(double(minX) - 0.5)),
        px1 = std::min(clip.x + clip.width, Ceil(double(maxX) - 0.5));
    if (px0 >= px1) return;
    if (b.y < a.y) std::swap(a, b);
    if (c.y < a.y) std::swap(a, c);
    if (c.y < b.y) std::swap(b, c);
    int py0 = std::max(clip.y, Ceil(double(a.y) - 0.5)),
        py1 = std::min(clip.y + clip.height, Ceil(double(c.y) - 0.5));
    if (py0 >= py1) return;
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area == 0) return;
    bool longLeft = area > 0; // the middle vertex lies right of the long edge (y points down)
    auto walk = [&](auto&& fill) {
        if (band)
            quad.Walk(px0, px1, py0, py1, fill);
        else
            Walk(a, b, c, px0, px1, py0, py1, longLeft, fill);
    };

    const Bitmap* texture = tex && tex->bitmap && !tex->bitmap->Empty() ? tex->bitmap : nullptr;
    bool flat = a.color == b.color && a.color == c.color;
    if (!texture && flat) {
        uint32_t src = Premultiply(a.color);
        if (src == 0) return;
        walk([&](int y, int x0, int x1) { BlendSpan(bitmap.Row(y), x0, x1, src); });
        return;
    }
    float invArea = 1.0f / area;
    if (!texture) {
        bool sameRgb = a.color.r == b.color.r && a.color.r == c.color.r && a.color.g == b.color.g &&
                       a.color.g == c.color.g && a.color.b == b.color.b && a.color.b == c.color.b;
        Plane pa;
        pa.Set(a.color.a, b.color.a, c.color.a, a, b, c, invArea);
        if (sameRgb) { // alpha ramps: the anti-aliasing feathers
            uint32_t rgb = uint32_t(a.color.r) << 16 | uint32_t(a.color.g) << 8 | a.color.b;
            uint32_t opaque = 0xFF000000u | rgb;
            walk([&](int y, int x0, int x1) {
                uint32_t* row = bitmap.Row(y);
                float base = pa.Row(y);
                for (int x = x0; x < x1; ++x) {
                    uint32_t al = Byte(base + pa.dx * float(x));
                    if (al == 0) continue;
                    row[x] = al == 255 ? opaque : Scale(opaque, al) + Scale(row[x], 255 - al);
                }
            });
            return;
        }
        Plane pr, pg, pb;
        pr.Set(a.color.r, b.color.r, c.color.r, a, b, c, invArea);
        pg.Set(a.color.g, b.color.g, c.color.g, a, b, c, invArea);
        pb.Set(a.color.b, b.color.b, c.color.b, a, b, c, invArea);
        walk([&](int y, int x0, int x1) {
            uint32_t* row = bitmap.Row(y);
            float ra = pa.Row(y), rr = pr.Row(y), rg = pg.Row(y), rb = pb.Row(y);
            for (int x = x0; x < x1; ++x) {
                float fx = float(x);
                Color32 col{Byte(rr + pr.dx * fx), Byte(rg + pg.dx * fx), Byte(rb + pb.dx * fx),
                            Byte(ra + pa.dx * fx)};
                row[x] = Over(Premultiply(col), row[x]);
            }
        });
        return;
    }

    Plane pu, pv;
    pu.Set(a.u, b.u, c.u, a, b, c, invArea);
    pv.Set(a.v, b.v, c.v, a, b, c, invArea);
    bool bilinear = tex->bilinear;
    Plane pr, pg, pb, pa;
    if (!flat) {
        pr.Set(a.color.r, b.color.r, c.color.r, a, b, c, invArea);
        pg.Set(a.color.g, b.color.g, c.color.g, a, b, c, invArea);
        pb.Set(a.color.b, b.color.b, c.color.b, a, b, c, invArea);
        pa.Set(a.color.a, b.color.a, c.color.a, a, b, c, invArea);
    }
    Color32 tint = a.color;
    const Tint tinted(tint);
    // Texel coordinates in 1/65536ths, from the triangle's planes at each pixel (so a pixel's
    // sample never depends on where its span starts).
    const Bitmap& t = *texture;
    const double tw = t.width, th = t.height;
    const int64_t dU = std::llround(double(pu.dx) * tw * 65536.0),
                  dV = std::llround(double(pv.dx) * th * 65536.0);
    const int lastX = t.width - 1, lastY = t.height - 1;
    walk([&](int y, int x0, int x1) {
        uint32_t* row = bitmap.Row(y);
        const int64_t u0 = RoundHalfAway((double(pu.Row(y)) * tw - 0.5) * 65536.0);
        const int64_t v0 = RoundHalfAway((double(pv.Row(y)) * th - 0.5) * 65536.0);
        float rr = 0, rg = 0, rb = 0, ra = 0;
        if (!flat) rr = pr.Row(y), rg = pg.Row(y), rb = pb.Row(y), ra = pa.Row(y);
        int x = x0;
#if defined(__SSE2__)
        if (bilinear && flat) x = BilinearSpan4(row, x0, x1, t, u0, v0, dU, dV, tinted);
#endif
        if (!bilinear && flat && x < x1) {
            // Unfiltered, one texel per pixel along the span (a picture landing pixel for pixel):
            // the texels the per-pixel sums pick are consecutive in one row whenever they are at
            // both ends (the sums are linear), so the span reads that row straight.
            auto texelX = [&](int px) { return (u0 + dU * px + 32768) >> 16; };
            auto texelY = [&](int px) { return (v0 + dV * px + 32768) >> 16; };
            const int64_t first = texelX(x), last = texelX(x1 - 1), rowY = texelY(x);
            if (last - first == x1 - 1 - x && first >= 0 && last <= lastX && texelY(x1 - 1) == rowY &&
                rowY >= 0 && rowY <= lastY) {
                OverRow(row + x, t.Row(int(rowY)) + first, x1 - x, tinted);
                return;
            }
        }
        for (; x < x1; ++x) {
            int64_t U = u0 + dU * x, V = v0 + dV * x;
            uint32_t texel;
            if (bilinear) {
                int64_t iu = U >> 16, iv = V >> 16;
                uint32_t fu = uint32_t(U >> 8) & 255, fv = uint32_t(V >> 8) & 255;
                int xa = int(std::clamp<int64_t>(iu, 0, lastX)),
                    xb = int(std::clamp<int64_t>(iu + 1, 0, lastX));
                int ya = int(std::clamp<int64_t>(iv, 0, lastY)),
                    yb = int(std::clamp<int64_t>(iv + 1, 0, lastY));
                const uint32_t* r0 = t.Row(ya);
                const uint32_t* r1 = t.Row(yb);
                texel = Lerp(Lerp(r0[xa], r0[xb], fu), Lerp(r1[xa], r1[xb], fu), fv);
            } else {
                int xa = int(std::clamp<int64_t>((U + 32768) >> 16, 0, lastX));
                int ya = int(std::clamp<int64_t>((V + 32768) >> 16, 0, lastY));
                texel = t.Row(ya)[xa];
            }
            uint32_t src;
            if (flat) {
                src = tinted(texel);
            } else {
                float fx = float(x);
                src = Modulate(texel, Color32{Byte(rr + pr.dx * fx), Byte(rg + pg.dx * fx),
                                              Byte(rb + pb.dx * fx), Byte(ra + pa.dx * fx)});
            }
            if (src) row[x] = Over(src, row[x]);
        }
    });
}

// Coverage of a polygon by exact area, non-zero rule. Every edge is cut at pixel rows and then at
// pixel columns; each piece adds to its pixel cell `cover` (its height, signed by direction) and
// `area` (twice the part of the cell left of it, times the height), in 1/256ths of a pixel. A
// pixel's coverage is 512 * (the covers of all cells left of it and its own) - its own area, so
// the accumulator keeps for each pixel 512 * cover - area and carries area into the next pixel:
// a running sum along the row then gives every pixel's coverage, and a whole row of cells never
// needs sorting. Cells left of the region fold into its first column (their covers are all that
// reaches it), cells right of it are dropped, rows outside are never cut: the pixels inside come
// out the same whatever the region, as integer sums of the same cells.
class Coverage {
    // Each row keeps a bit per block of pixels that cells reached; the sweep skips the others.
    static constexpr int blockShift = 3, blockSize = 1 << blockShift;

  public:
    void Begin(const RectInt& region) {
        x0 = region.x;
        y0 = region.y;
        w = region.width;
        h = region.height;
        stride = w + 1;
        words = ((stride + blockSize - 1) / blockSize + 63) / 64;
        size_t cells = size_t(stride) * size_t(h), bits = size_t(words) * size_t(h);
        if (acc.size() < cells) acc.resize(cells, 0); // zero between uses: the sweep clears what it read
        if (touched.size() < bits) touched.resize(bits, 0);
    }

    void Edge(PointFx a, PointFx b) {
        if (a.y == b.y) return;
        int sign = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            sign = -1;
        }
        int rowFirst = std::max(a.y >> 8, y0), rowLast = std::min((b.y - 1) >> 8, y0 + h - 1);
        if (rowFirst > rowLast) return;
        int minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
        if ((minX >> 8) >= x0 + w) return;
        if ((maxX >> 8) < x0) { // wholly left of the region: only its covers reach it
            for (int r = rowFirst; r <= rowLast; ++r)
                Carry(r - y0, sign * (std::min(b.y, (r + 1) << 8) - std::max(a.y, r << 8)));
            return;
        }
        // x per y (rows) and y per x (columns cut within a row), from one division.
        const double dx = double(b.x - a.x), dy = double(b.y - a.y);
        double slope = 0, inverse = 0;
        if (dx != 0) {
            double r = 1.0 / (dx * dy);
            slope = dx * dx * r;
            inverse = dy * dy * r;
        }
        auto xAt = [&](int y) {
            return y == a.y ? a.x : y == b.y ? b.x : a.x + int32_t(double(y - a.y) * slope);
        };
        int ya = std::max(a.y, rowFirst << 8);
        int xa = xAt(ya);
        for (int r = rowFirst; r <= rowLast; ++r) {
            int yb = std::min(b.y, (r + 1) << 8);
            int xb = xAt(yb);
            RowSegment(r - y0, xa, ya - (r << 8), xb, yb - (r << 8), sign, inverse);
            xa = xb;
            ya = yb;
        }
    }

    // Resolves the accumulated rows into `bitmap` (the region's pixels) and clears them.
    void Sweep(Bitmap& bitmap, uint32_t argb, int originX, int originY) {
        const bool opaque = (argb >> 24) == 255;
        for (int row = 0; row < h; ++row) {
            int32_t* r = acc.data() + size_t(row) * size_t(stride);
            uint64_t* t = touched.data() + size_t(row) * size_t(words);
            uint32_t* out = bitmap.Row(y0 + row - originY) + (x0 - originX);
            int32_t sum = 0;
            int x = 0; // pixels before x are done
            for (int wi = 0; wi < words; ++wi) {
                uint64_t bits = t[wi];
                t[wi] = 0;
                while (bits) {
                    int block = wi * 64 + __builtin_ctzll(bits);
                    bits &= bits - 1;
                    int start = block * blockSize, end = std::min(start + blockSize, stride);
                    if (sum != 0) FillCovered(out, x, std::min(start, w), Alpha(sum), argb, opaque);
#if defined(__SSE2__)
                    if (start + blockSize <= w) { // the usual case: a whole block, all at once
                        sum = SweepBlock(r + start, out + start, sum, argb);
                        x = start + blockSize;
                        continue;
                    }
#endif
                    uint32_t alphas[blockSize];
                    for (int i = start; i < end; ++i) {
                        sum += r[i];
                        r[i] = 0;
                        alphas[i - start] = Alpha(sum);
                    }
                    int stop = std::min(end, w);
                    for (int i = start; i < stop; ++i)
                        Blend(out[i], alphas[i - start], argb, opaque);
                    x = stop;
                }
            }
            if (sum != 0) FillCovered(out, x, w, Alpha(sum), argb, opaque);
        }
    }

  private:
    static uint32_t Alpha(int32_t sum) {
        uint32_t a = uint32_t(sum < 0 ? -sum : sum) >> 9;
        return a > 255 ? 255 : a;
    }

    static void Blend(uint32_t& px, uint32_t alpha, uint32_t argb, bool opaque) {
        if (alpha == 0) return;
        if (alpha == 255) {
            px = opaque ? argb : argb + Scale(px, 255 - (argb >> 24));
            return;
        }
        uint32_t c = Scale(argb, alpha);
        px = c + Scale(px, 255 - (c >> 24));
    }

#if defined(__SSE2__)
    // Eight pixels of a row: running sums of the cells (cleared), coverage, blend, as the scalar
    // path does them. Returns the running sum after the block.
    static int32_t SweepBlock(int32_t* cells, uint32_t* out, int32_t sum, uint32_t argb) {
        static_assert(blockSize == 8);
        __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
        __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cells + 4), _mm_setzero_si128());
        lo = _mm_add_epi32(lo, _mm_slli_si128(lo, 4));
        lo = _mm_add_epi32(lo, _mm_slli_si128(lo, 8));
        hi = _mm_add_epi32(hi, _mm_slli_si128(hi, 4));
        hi = _mm_add_epi32(hi, _mm_slli_si128(hi, 8));
        lo = _mm_add_epi32(lo, _mm_set1_epi32(sum));
        hi = _mm_add_epi32(hi, _mm_shuffle_epi32(lo, 0xFF));
        int32_t after = _mm_cvtsi128_si32(_mm_shuffle_epi32(hi, 0xFF));
        auto coverage = [](__m128i v) { // |v| >> 9
            __m128i sign = _mm_srai_epi32(v, 31);
            return _mm_srli_epi32(_mm_sub_epi32(_mm_xor_si128(v, sign), sign), 9);
        };
        // Eight alphas, 0..255 (packing saturates what is beyond).
        __m128i alpha = _mm_min_epi16(_mm_packs_epi32(coverage(lo), coverage(hi)), _mm_set1_epi16(255));
        const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
        const __m128i color = _mm_unpacklo_epi8(_mm_set1_epi32(int(argb)), zero);
        auto div255 = [&](__m128i v) { // as Div255Pair: (v + 128 + (v >> 8)) >> 8
            return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, bias), _mm_srli_epi16(v, 8)), 8);
        };
        auto two = [&](__m128i dst, __m128i a) { // two pixels, each alpha in all four of its lanes
            __m128i src = div255(_mm_mullo_epi16(color, a));
            __m128i srcAlpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
            return _mm_add_epi16(src, div255(_mm_mullo_epi16(dst, _mm_sub_epi16(full, srcAlpha))));
        };
        __m128i a03 = _mm_unpacklo_epi16(alpha, alpha), a47 = _mm_unpackhi_epi16(alpha, alpha);
        const __m128i quads[4] = {_mm_unpacklo_epi32(a03, a03), _mm_unpackhi_epi32(a03, a03),
                                  _mm_unpacklo_epi32(a47, a47), _mm_unpackhi_epi32(a47, a47)};
        for (int k = 0; k < 2; ++k) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + 4 * k));
            __m128i p01 = two(_mm_unpacklo_epi8(d, zero), quads[2 * k]);
            __m128i p23 = two(_mm_unpackhi_epi8(d, zero), quads[2 * k + 1]);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * k), _mm_packus_epi16(p01, p23));
        }
        return after;
    }
#endif

    static void FillCovered(uint32_t* out, int from, int to, uint32_t alpha, uint32_t argb, bool opaque) {
        if (from >= to || alpha == 0) return;
        if (alpha == 255 && opaque) {
            std::fill(out + from, out + to, argb);
            return;
        }
        uint32_t c = alpha == 255 ? argb : Scale(argb, alpha), ia = 255 - (c >> 24);
        for (int i = from; i < to; ++i)
            out[i] = c + Scale(out[i], ia);
    }

    void Touch(int row, int ix) {
        touched[size_t(row) * size_t(words) + size_t(ix >> (blockShift + 6))] |= 1ull
                                                                                 << ((ix >> blockShift) & 63);
    }

    void Carry(int row, int cover) {
        acc[size_t(row) * size_t(stride)] += cover * 512;
        Touch(row, 0);
    }

    // A piece of an edge within one pixel (column cx, region row `row`).
    void Cell(int cx, int row, int cover, int area) {
        int ix = cx - x0;
        if (ix < 0) return Carry(row, cover);
        if (ix >= w) return;
        int32_t* r = acc.data() + size_t(row) * size_t(stride);
        r[ix] += cover * 512 - area;
        r[ix + 1] += area;
        Touch(row, ix);
        if (((ix + 1) & (blockSize - 1)) == 0) Touch(row, ix + 1);
    }

    // The part of an edge within one row, from (xa, fya) to (xb, fyb), y in 0..256 within the row.
    void RowSegment(int row, int xa, int fya, int xb, int fyb, int sign, double inverse) {
        if (fya == fyb) return;
        int ca = xa >> 8, cb = xb >> 8;
        const int right = x0 + w;
        if (ca >= right && cb >= right) return;
        if (ca < x0 && cb < x0) return Carry(row, sign * (fyb - fya));
        if (ca == cb) {
            int dy = fyb - fya;
            Cell(ca, row, sign * dy, sign * ((xa - (ca << 8)) + (xb - (ca << 8))) * dy);
            return;
        }
        auto yAt = [&](int x) { return std::clamp(fya + int32_t(double(x - xa) * inverse), fya, fyb); };
        int cx = ca, curX = xa, curY = fya;
        if (cb > ca) {
            if (cx < x0) { // what lies left of the region only carries its cover
                int y = yAt(x0 << 8);
                Carry(row, sign * (y - curY));
                cx = x0, curX = x0 << 8, curY = y;
            }
            for (; cx != cb; ++cx) {
                if (cx >= right) return;
                int bx = (cx + 1) << 8, by = yAt(bx), dy = by - curY;
                if (dy) Cell(cx, row, sign * dy, sign * ((curX - (cx << 8)) + 256) * dy);
                curX = bx, curY = by;
            }
        } else {
            if (cx >= right) { // the part right of the region is dropped
                int y = yAt(right << 8);
                cx = right - 1, curX = right << 8, curY = y;
            }
            for (; cx != cb; --cx) {
                if (cx < x0) return Carry(row, sign * (fyb - curY));
                int bx = cx << 8, by = yAt(bx), dy = by - curY;
                if (dy) Cell(cx, row, sign * dy, sign * (curX - (cx << 8)) * dy);
                curX = bx, curY = by;
            }
        }
        int dy = fyb - curY;
        if (dy) Cell(cb, row, sign * dy, sign * ((curX - (cb << 8)) + (xb - (cb << 8))) * dy);
    }

    std::vector<int32_t> acc;
    std::vector<uint64_t> touched;
    int x0 = 0, y0 = 0, w = 0, h = 0, stride = 1, words = 1;
};

// Rows per pass, so the accumulator stays within a few MB however large the region.
constexpr size_t coverageCellsPerPass = size_t(1) << 20;

} // namespace

uint32_t Premultiply(Color32 c) {
    if (c.a == 255) return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
    if (c.a == 0) return 0;
    return uint32_t(c.a) << 24 | Div255(uint32_t(c.r) * c.a) << 16 | Div255(uint32_t(c.g) * c.a) << 8 |
           Div255(uint32_t(c.b) * c.a);
}

Color32 Unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255};
    if (a == 0) return {0, 0, 0, 0};
    auto un = [&](uint32_t c) { return uint8_t(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un((p >> 16) & 255), un((p >> 8) & 255), un(p & 255), uint8_t(a)};
}

uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24;
    if (a == 255) return src;
    return src + Scale(dst, 255 - a);
}

void Fill(Bitmap& bitmap, const RectInt& rect, uint32_t argb) {
    int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    int x1 = std::min(rect.x + rect.width, bitmap.width), y1 = std::min(rect.y + rect.height, bitmap.height);
    for (int y = y0; y < y1; ++y)
        std::fill(bitmap.Row(y) + x0, bitmap.Row(y) + std::max(x0, x1), argb);
}

namespace {

// Whether a b c, a c d form a Band that draws as the two triangles do: a b and c d level, the
// quad convex, one colour, and d's texel where the plane of a b c puts it (within a ten-thousandth
// of a texel, so no sample moves to another texel but at a hair's breadth from its edge).
bool IsBand(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterVertex& d,
            const Bitmap* texture) {
    if (a.y != b.y || c.y != d.y || a.y == c.y) return false;
    if (!((b.x - a.x) * (c.x - d.x) > 0)) return false;
    if (!(a.color == b.color && a.color == c.color && a.color == d.color)) return false;
    if (!texture) return true;
    // The plane through a b c at d: a + s (b - a) + t (c - a) with d = a + s (b - a) + t (c - a).
    const double t = (double(d.y) - a.y) / (double(c.y) - a.y);
    const double s = (double(d.x) - a.x - t * (double(c.x) - a.x)) / (double(b.x) - a.x);
    const double u = a.u + s * (double(b.u) - a.u) + t * (double(c.u) - a.u);
    const double v = a.v + s * (double(b.v) - a.v) + t * (double(c.v) - a.v);
    return std::abs(u - d.u) * texture->width < 1e-4 && std::abs(v - d.v) * texture->height < 1e-4;
}

} // namespace

void DrawTriangles(Bitmap& bitmap, const RectInt& clipRect, const RasterVertex* vertices, const int* indices,
                   int indexCount, const TextureView* texture) {
    int x0 = std::max(clipRect.x, 0), y0 = std::max(clipRect.y, 0);
    int x1 = std::min(clipRect.x + clipRect.width, bitmap.width),
        y1 = std::min(clipRect.y + clipRect.height, bitmap.height);
    if (x0 >= x1 || y0 >= y1) return;
    RectInt clip{x0, y0, x1 - x0, y1 - y0};
    // A piece's triangles mostly lie outside a small clip (a stroke redrawn where it changed):
    // those whose box ends short of every pixel centre inside are passed over before any setup.
    const float left = float(x0) - 0.5f, right = float(x1) + 0.5f, top = float(y0) - 0.5f,
                bottom = float(y1) + 0.5f;
    const Bitmap* t = texture && texture->bitmap && !texture->bitmap->Empty() ? texture->bitmap : nullptr;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const RasterVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                           &c = vertices[indices[i + 2]];
        // A band of a shape cut into level strips (a round picture): this triangle and the next
        // drawn as one, a span a row.
        const RasterVertex* d = nullptr;
        if (i + 5 < indexCount && indices[i + 3] == indices[i] && indices[i + 4] == indices[i + 2]) {
            d = &vertices[indices[i + 5]];
            if (!IsBand(a, b, c, *d, t)) d = nullptr;
        }
        if ((a.x < left && b.x < left && c.x < left && (!d || d->x < left)) ||
            (a.x > right && b.x > right && c.x > right && (!d || d->x > right)) ||
            (a.y < top && b.y < top && c.y < top && (!d || d->y < top)) ||
            (a.y > bottom && b.y > bottom && c.y > bottom && (!d || d->y > bottom))) {
            if (d) i += 3;
            continue;
        }
        DrawTriangle(bitmap, clip, a, b, c, texture, d);
        if (d) i += 3;
    }
}

PointFx ToFixed(float x, float y) {
    constexpr float limit = 2.0e6f; // pixels; beyond it a line is far off any target
    auto fx = [](float v) {
        if (!(v > -limit)) v = -limit; // also NaN
        if (v > limit) v = limit;
        return int32_t(std::lrint(v * 256.0f));
    };
    return {fx(x), fx(y)};
}

RectInt PolygonBox(const PointFx* points, int count) {
    if (count < 3) return {};
    int32_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
    }
    if (minY == maxY) return {};
    int x0 = minX >> 8, x1 = (maxX >> 8) + 1, y0 = minY >> 8, y1 = ((maxY - 1) >> 8) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

void FillPolygon(Bitmap& bitmap, const RectInt& clip, const PointFx* points, int count, const RectInt& box,
                 uint32_t argb, int originX, int originY) {
    if (count < 3 || argb == 0) return;
    int x0 = std::max({clip.x, box.x, originX}), y0 = std::max({clip.y, box.y, originY});
    int x1 = std::min({clip.xMax(), box.xMax(), originX + bitmap.width}),
        y1 = std::min({clip.yMax(), box.yMax(), originY + bitmap.height});
    if (x0 >= x1 || y0 >= y1) return;
    thread_local Coverage coverage;
    int rowsPerPass = int(std::max<size_t>(1, coverageCellsPerPass / size_t(x1 - x0 + 1)));
    for (int top = y0; top < y1; top += rowsPerPass) {
        coverage.Begin({x0, top, x1 - x0, std::min(rowsPerPass, y1 - top)});
        for (int i = 0, j = count - 1; i < count; j = i++)
            coverage.Edge(points[j], points[i]);
        coverage.Sweep(bitmap, argb, originX, originY);
    }
}

void DrawImage(Bitmap& dest, const RectInt& clip, const Bitmap& source, double originX, double originY,
               double stepX, double stepY, const ImageDraw& how) {
    if (source.Empty()) return;
    int x0 = std::max(clip.x, 0), y0 = std::max(clip.y, 0);
    int x1 = std::min(clip.x + clip.width, dest.width), y1 = std::min(clip.y + clip.height, dest.height);
    if (x0 >= x1 || y0 >= y1) return;
    const Tint tint(how.tint);
    const bool tinted = !tint.white;
    if (how.tint.a == 0) return;
    const int n = x1 - x0;
    // Unscaled on whole pixels, within the source (a view at a cache level's own resolution, a
    // picture landing pixel for pixel): every sample is a texel centre, so rows are read straight.
    if (stepX == 1 && stepY == 1 && originX == std::floor(originX) && originY == std::floor(originY) &&
        std::abs(originX) < 1e7 && std::abs(originY) < 1e7) {
        const int sx = int(originX) + x0, sy = int(originY) + y0;
        if (sx >= 0 && sx + n <= source.width && sy >= 0 && sy + (y1 - y0) <= source.height) {
            const RowCoverage* cover =
                how.blend && how.coverage && how.coverage->rows.size() == size_t(source.height) ? how.coverage
                                                                                                : nullptr;
            for (int y = y0; y < y1; ++y) {
                const uint32_t* src = source.Row(sy + (y - y0)) + sx;
                uint32_t* out = dest.Row(y) + x0;
                if (cover) {
                    const RowCoverage::Row& r = cover->rows[size_t(sy + (y - y0))];
                    auto part = [&](int from, int to) { // source columns
                        from = std::max(from, sx), to = std::min(to, sx + n);
                        if (from < to) OverRow(out + (from - sx), src + (from - sx), to - from, tint);
                    };
                    part(r.from, r.holeFrom < r.holeTo ? r.holeFrom : r.to);
                    if (r.holeFrom < r.holeTo) part(r.holeTo, r.to);
                } else if (how.blend)
                    OverRow(out, src, n, tint);
                else if (!tinted)
                    std::memcpy(out, src, size_t(n) * sizeof(uint32_t));
                else
                    for (int i = 0; i < n; ++i)
                        out[i] = tint(src[i]);
            }
            return;
        }
    }
    // Every row samples the same columns: their texels and weights are worked out once.
    struct Column {
        int a, b;
        uint32_t w;
    };
    thread_local std::vector<Column> columns;
    columns.resize(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        double sx = originX + (double(x) + 0.5) * stepX - 0.5;
        double fx = std::floor(sx);
        int ix = int(std::clamp(fx, -2.0, double(source.width) + 1));
        uint32_t w = uint32_t((sx - fx) * 256.0 + 0.5);
        if (w == 256) ++ix, w = 0;
        if (!how.bilinear) {
            if (w >= 128) ++ix; // the texel whose square holds the sample point
            w = 0;
        }
        columns[size_t(x - x0)] = {std::clamp(ix, 0, source.width - 1),
                                   std::clamp(ix + 1, 0, source.width - 1), w};
    }
    // Rows are filtered across once each (two kept: consecutive rows mostly share them), then
    // blended down.
    thread_local std::vector<uint32_t> rowBuffers[2];
    int rowIndex[2] = {-1, -1};
    // One texel per pixel, left to right, unfiltered (an unscaled copy on whole pixels): a row
    // is read straight from the source.
    bool direct = true;
    for (int i = 0; i < n && direct; ++i)
        direct = columns[size_t(i)].w == 0 && columns[size_t(i)].a == columns[0].a + i;
    const uint32_t* rows[2] = {nullptr, nullptr};
    auto filterRow = [&](int k, int sy) {
        rowIndex[k] = sy;
        const uint32_t* r = source.Row(sy);
        if (direct) {
            rows[k] = r + columns[0].a;
            return;
        }
        rowBuffers[k].resize(size_t(n));
        uint32_t* out = rowBuffers[k].data();
        rows[k] = out;
        const Column* col = columns.data();
        for (int i = 0; i < n; ++i)
            out[i] = col[i].w ? Lerp(r[col[i].a], r[col[i].b], col[i].w) : r[col[i].a];
    };
    thread_local std::vector<uint32_t> blended;
    for (int y = y0; y < y1; ++y) {
        double sy = originY + (double(y) + 0.5) * stepY - 0.5;
        double fy = std::floor(sy);
        int iy = int(std::clamp(fy, -2.0, double(source.height) + 1));
        uint32_t wy = uint32_t((sy - fy) * 128.0 + 0.5);
        if (wy == 128) ++iy, wy = 0;
        if (!how.bilinear) {
            if (wy >= 64) ++iy;
            wy = 0;
        }
        int ia = std::clamp(iy, 0, source.height - 1), ib = std::clamp(iy + 1, 0, source.height - 1);
        if (ia == ib) wy = 0;
        // Rows only move down, so last row's lower line is often this row's upper one.
        if (rowIndex[0] != ia) {
            if (rowIndex[1] == ia) {
                std::swap(rowBuffers[0], rowBuffers[1]);
                std::swap(rowIndex[0], rowIndex[1]);
                std::swap(rows[0], rows[1]);
            } else {
                filterRow(0, ia);
            }
        }
        if (wy && rowIndex[1] != ib) filterRow(1, ib);
        const uint32_t* top = rows[0];
        const uint32_t* bottom = wy ? rows[1] : top;
        uint32_t* out = dest.Row(y) + x0;
        if (!how.blend && !tinted) {
            if (!wy)
                std::copy(top, top + n, out);
            else
                LerpRows(top, bottom, out, n, wy);
            continue;
        }
        const uint32_t* src = top;
        if (wy) {
            blended.resize(size_t(n));
            LerpRows(top, bottom, blended.data(), n, wy);
            src = blended.data();
        }
        if (how.blend) {
            OverRow(out, src, n, tint);
        } else {
            for (int i = 0; i < n; ++i)
                out[i] = tint(src[i]);
        }
    }
}

void ScaledCopy(Bitmap& dest, const RectInt& clip, const Bitmap& source, double originX, double originY,
                double stepX, double stepY, bool blend) {
    ImageDraw how;
    how.blend = blend;
    DrawImage(dest, clip, source, originX, originY, stepX, stepY, how);
}

void DrawImageRect(Bitmap& bitmap, const RectInt& clip, const RasterVertex& a, const RasterVertex& c,
                   const TextureView& texture, int originX, int originY) {
    const Bitmap* t = texture.bitmap;
    if (!t || t->Empty() || a.x == c.x || a.y == c.y) return;
    if (!std::isfinite(a.x + a.y + c.x + c.y)) return;
    float left = Tame(std::min(a.x, c.x)), right = Tame(std::max(a.x, c.x));
    float top = Tame(std::min(a.y, c.y)), bottom = Tame(std::max(a.y, c.y));
    // The pixels whose centres the rectangle holds, as its two triangles would cover them.
    int px0 = std::max(clip.x, Ceil(double(left) - 0.5)),
        px1 = std::min(clip.xMax(), Ceil(double(right) - 0.5));
    int py0 = std::max(clip.y, Ceil(double(top) - 0.5)),
        py1 = std::min(clip.yMax(), Ceil(double(bottom) - 0.5));
    if (px0 >= px1 || py0 >= py1) return;
    double stepX = (double(c.u) - a.u) * t->width / (double(c.x) - a.x);
    double stepY = (double(c.v) - a.v) * t->height / (double(c.y) - a.y);
    ImageDraw how;
    how.tint = a.color;
    how.bilinear = texture.bilinear;
    how.blend = true;
    how.coverage = texture.coverage;
    // Sampled where the target pixel would be: the bitmap's pixel 0 is the target's originX.
    DrawImage(bitmap, {px0 - originX, py0 - originY, px1 - px0, py1 - py0}, *t,
              double(a.u) * t->width + (double(originX) - a.x) * stepX,
              double(a.v) * t->height + (double(originY) - a.y) * stepY, stepX, stepY, how);
}

void DownsampleRect(const Bitmap& source, Bitmap& dest, const RectInt& rect) {
    int x0 = std::max(0, rect.x / 2), y0 = std::max(0, rect.y / 2);
    int x1 = std::min(dest.width, (rect.x + rect.width + 1) / 2),
        y1 = std::min(dest.height, (rect.y + rect.height + 1) / 2);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* s0 = source.Row(std::min(2 * y, source.height - 1));
        const uint32_t* s1 = source.Row(std::min(2 * y + 1, source.height - 1));
        uint32_t* out = dest.Row(y);
        for (int x = x0; x < x1; ++x) {
            int xa = std::min(2 * x, source.width - 1), xb = std::min(2 * x + 1, source.width - 1);
            uint32_t p[4] = {s0[xa], s0[xb], s1[xa], s1[xb]};
            uint32_t rb = 0, ag = 0;
            for (uint32_t q : p) {
                rb += q & 0x00FF00FFu;
                ag += (q >> 8) & 0x00FF00FFu;
            }
            rb = ((rb + 0x00020002u) >> 2) & 0x00FF00FFu;
            ag = ((ag + 0x00020002u) >> 2) & 0x00FF00FFu;
            out[x] = rb | ag << 8;
        }
    }
}

void AreaDownsample(const Bitmap& source, Bitmap& dest, const RectInt& rect, double factor) {
    if (source.Empty() || dest.Empty() || !(factor > 1) || factor > 6.01) return;
    // Taps of one destination pixel along an axis: the source pixels under [i, i + 1) * factor,
    // weighted by how much of each lies under it, in 1/256ths (summing to 256).
    struct Taps {
        int first = 0, count = 0;
        uint32_t w[8]{};
    };
    auto taps = [&](int i, int size) {
        Taps t;
        double a = i * factor, b = (i + 1) * factor;
        t.first = int(std::floor(a));
        int last = std::min(size - 1, int(std::ceil(b)) - 1);
        uint32_t total = 0;
        for (int s = t.first; s <= last && t.count < 8; ++s) {
            double cover = std::min(b, double(s + 1)) - std::max(a, double(s));
            t.w[t.count] = uint32_t(std::lround(cover / factor * 256));
            total += t.w[t.count++];
        }
        if (t.count > 0 && total != 256) t.w[0] += 256 - total; // rounding (and the far edge) to the first
        return t;
    };
    int x0 = std::max(0, int(std::floor(rect.x / factor))),
        y0 = std::max(0, int(std::floor(rect.y / factor)));
    int x1 = std::min(dest.width, int(std::ceil(rect.xMax() / factor)) + 1);
    int y1 = std::min(dest.height, int(std::ceil(rect.yMax() / factor)) + 1);
    std::vector<Taps> columns;
    for (int x = x0; x < x1; ++x)
        columns.push_back(taps(x, source.width));
    for (int y = y0; y < y1; ++y) {
        Taps rows = taps(y, source.height);
        uint32_t* out = dest.Row(y);
        for (int x = x0; x < x1; ++x) {
            const Taps& cols = columns[size_t(x - x0)];
            uint32_t acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < rows.count; ++j) {
                const uint32_t* row = source.Row(rows.first + j);
                for (int i = 0; i < cols.count; ++i) {
                    uint32_t p = row[cols.first + i], w = rows.w[j] * cols.w[i];
                    acc[0] += (p >> 24) * w, acc[1] += ((p >> 16) & 255) * w;
                    acc[2] += ((p >> 8) & 255) * w, acc[3] += (p & 255) * w;
                }
            }
            auto ch = [](uint32_t v) { return std::min<uint32_t>(255, (v + 32768) >> 16); };
            out[x] = ch(acc[0]) << 24 | ch(acc[1]) << 16 | ch(acc[2]) << 8 | ch(acc[3]);
        }
    }
}

} // namespace Raster

} // namespace Korvane::Engine
