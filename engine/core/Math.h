// Value types shared by every layer: vectors, quaternions, colours, rectangles.
// Single precision throughout, like the data they describe (world units, 0..1 colours).
// Header-only so plain algorithms (smoothing, tessellation) can use them without the engine runtime.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Korvane::Engine {

namespace Mathf {
constexpr float PI = 3.14159265358979f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
// The low bound is tested first. NaN fails both comparisons and comes back unchanged, so a clamp
// does not remove it.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// The clamp on t keeps the result between the ends: Lerp(2, 6, 1.5) gives 6, where LerpUnclamped
// gives 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance grows with the larger magnitude: 1000 and 1000.0005 match, being within 0.001.
// Near zero only a tiny fixed floor remains, so 0 and 0.000001 count as different.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}
} // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison per component, with no tolerance; results of different calculations may
    // differ by rounding and compare unequal.
    bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; the other side must then be squared
    // too. For (3, 4) this is 25, while Magnitude is 5.
    float SqrMagnitude() const { return x * x + y * y; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, since widening loses nothing and z becomes 0. The way back is explicit because it
    // drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    explicit operator Vector2() const { return {x, y}; }
    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    // Unit vector; zero when the length is at most 1e-5.
    Vector3 Normalized() const {
        float m = Magnitude();
        // The threshold keeps a near-zero length from being divided by, which would blow rounding
        // noise up into an arbitrary direction. Callers must expect a zero vector here.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and the order matters: x cross y gives +z, y cross x gives -z.
    // Parallel inputs give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
};
inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

// A rotation as a unit quaternion. Rotating vectors, Inverse and EulerAngles all rely on length 1,
// and nothing here renormalises, so long chains of products can drift away from it.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Rotation by Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float ex, float ey, float ez) {
        // Half angles, because a quaternion acts on a vector from both sides and so turns it by
        // twice its own angle. Euler(0, 0, 90) gives z and w of about 0.7071.
        float cx = std::cos(ex * Mathf::Deg2Rad * 0.5f), sx = std::sin(ex * Mathf::Deg2Rad * 0.5f);
        float cy = std::cos(ey * Mathf::Deg2Rad * 0.5f), sy = std::sin(ey * Mathf::Deg2Rad * 0.5f);
        float cz = std::cos(ez * Mathf::Deg2Rad * 0.5f), sz = std::sin(ez * Mathf::Deg2Rad * 0.5f);
        Quaternion qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        // The rightmost factor acts on a vector first. Reordering this product changes the
        // rotation and breaks EulerAngles, which solves for exactly this order.
        return qy * qx * qz;
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    // Composition: (a * b) * v equals a * (b * v), so b turns the vector first. Swapping the
    // operands generally gives another rotation.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Expanded form of q * v * inverse(q), needing just two cross products. For 90 degrees about z
    // and v = (1, 0, 0): t is about (0, 1.414, 0), t * w adds (0, 1, 0), the last cross adds (-1,
    // 0, 0), and the result is (0, 1, 0).
    Vector3 operator*(const Vector3& v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // This is the conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    bool operator==(const Quaternion&) const = default;
    // Euler angles in degrees, each in 0..360.
    Vector3 EulerAngles() const {
        auto wrap = [](float a) {
            // fmod keeps the sign, so -90 stays negative here and becomes 270 below.
            a = std::fmod(a, 360.0f);
            if (a < 0) a += 360.0f;
            // Snaps angles just short of a full turn to 0, so rounding noise such as -0.0001 does
            // not read as nearly 360.
            if (a >= 359.9995f) a = 0;
            return a;
        };
        float sinX = 2.0f * (w * x - y * z);
        // Rounding can push the sine slightly past 1, and asin would then return NaN.
        sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
        float ex = std::asin(sinX);
        float ey, ez;
        // Near x = 90 or -90 degrees (within about a quarter degree) the y and z turns share one
        // axis and cannot be told apart. The other branch sets z to 0 and gives y the whole turn:
        // Euler(90, 30, 10) reads back as about (90, 20, 0), the same rotation.
        if (std::fabs(sinX) < 0.99999f) {
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        } else {
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0;
        }
        return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
    }
};

// Opaque black by default. Arithmetic does not clamp, so sums and differences can leave 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha as well: white() * 0.5f is half-transparent grey, not opaque grey.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        t = Mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
};

// 8-bit colour, as pixels are stored.
struct Color32 {
    // Alpha starts at 0 here, unlike Color, so a default pixel is fully transparent.
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color32&) const = default;
};

// Anchored at its minimum corner; the max edges are derived, so changing x or y moves the
// rectangle without resizing it.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    // The min edges are inside and the max edges outside, so a point on the border shared by two
    // adjoining rectangles belongs to only one. With {0, 0, 10, 10}, (0, 0) is inside and (10, 5)
    // is not. Zero or negative sizes contain nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace Korvane::Engine
