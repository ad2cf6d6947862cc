#include "engine/render/LineOutline.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LinePoints.h"

namespace Korvane::Engine {

using detail::DistinctPoints;
using detail::Finite;
using detail::Perp;
using detail::Rotate;

namespace {

class OutlineBuilder : private detail::LineMetrics {
  public:
    OutlineBuilder(const LineStyle& style, LineOutline& o) : LineMetrics(style), out(o) {}

    void Run(std::span<const Vector3> points) {
        if (!(startWidth > 0 || endWidth > 0)) return;
        size_t count = 0;
        Vector2 p, last;
        {
            DistinctPoints pass(points);
            bool measure = startWidth != endWidth; // only a changing width needs the length
            while (pass.Next(p)) {
                if (count > 0 && measure) total += (p - last).Magnitude();
                last = p;
                ++count;
                if (!measure && count > 2) break;
            }
        }
        if (count == 0) return;
        if (count == 1) {
            if (caps > 0) Dot(last);
            return;
        }
        out.left.reserve(points.size() * 2 + 8);
        out.right.reserve(points.size() * size_t(2 + corners) + 8);
        out.leftMarks.reserve(points.size() + 1);
        out.rightMarks.reserve(points.size() + 1);

        DistinctPoints walk(points);
        Vector2 a, b, c;
        walk.Next(a);
        walk.Next(b);
        float lenAB = (b - a).Magnitude();
        Vector2 dir = (b - a) / lenAB;
        float dist = 0;
        Mark();
        float half = HalfAt(0);
        Vector2 n = Perp(dir);
        out.left.push_back(a + n * half);
        out.right.push_back(a - n * half);
        StartCap(a, dir, n, half);
        for (;;) {
            dist += lenAB;
            Mark();
            half = HalfAt(dist);
            if (!walk.Next(c)) {
                n = Perp(dir);
                out.left.push_back(b + n * half);
                out.right.push_back(b - n * half);
                EndCap(b, dir, n, half);
                break;
            }
            float lenBC = (c - b).Magnitude();
            Vector2 next = (c - b) / lenBC;
            Corner(b, dir, next, half, std::min(lenAB, lenBC));
            a = b;
            b = c;
            dir = next;
            lenAB = lenBC;
        }
        out.leftMarks.push_back(int(out.left.size()));
        out.rightMarks.push_back(int(out.right.size()));
    }

  private:
    float HalfAt(float dist) const {
        float t = total > 0 ? Mathf::Clamp01(dist / total) : 0.0f;
        return Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
    }

    void Mark() {
        out.leftMarks.push_back(int(out.left.size()));
        out.rightMarks.push_back(int(out.right.size()));
    }

    // The join at p of the segment arriving along d0 with the one leaving along d1; `shorter` is
    // the length of the shorter of the two.
    void Corner(Vector2 p, Vector2 d0, Vector2 d1, float half, float shorter) {
        Vector2 n0 = Perp(d0), n1 = Perp(d1);
        float dot = Vector2::Dot(d0, d1);
        float cross = d0.x * d1.y - d0.y * d1.x;
        float onePlusDot = 1.0f + dot;
        bool miterOk = onePlusDot >= minMiterOnePlusDot;
        bool turnLeft = cross >= 0;
        std::vector<Vector2>& inner = turnLeft ? out.left : out.right;
        std::vector<Vector2>& outer = turnLeft ? out.right : out.left;
        float in = turnLeft ? 1.0f : -1.0f; // sign of the inner side along the left normal

        // Inner side: the two offset lines meet at the inner mitre point, half * tan(turn / 2)
        // back along both segments; when that is beyond either segment, through p instead.
        float trim = onePlusDot > 1e-6f ? half * std::fabs(cross) / onePlusDot : 1e30f;
        if (trim <= shorter) {
            inner.push_back(p + (n0 + n1) * (half * in / onePlusDot));
        } else {
            inner.push_back(p + n0 * (half * in));
            inner.push_back(p);
            inner.push_back(p + n1 * (half * in));
        }

        // Outer side: mitre point, bevel, or an arc of `corners` points. A turn so slight that the
        // mitre lies within a tenth of a pixel of the arc takes the mitre point alone (the usual
        // case along a stroke drawn with closely spaced points).
        Vector2 outerA = n0 * -in, outerB = n1 * -in;
        if (corners > 0 && onePlusDot > 1.0f &&
            half * (std::sqrt(2.0f / onePlusDot) - 1.0f) <= 0.1f * pixel) {
            outer.push_back(p + (n0 + n1) * (-in * half / onePlusDot));
            return;
        }
        outer.push_back(p + outerA * half);
        if (corners == 0) {
            if (miterOk) outer.push_back(p + (n0 + n1) * (-in * half / onePlusDot));
        } else {
            float turn = std::atan2(std::fabs(cross), dot); // 0..pi
            float step = in * turn / float(corners + 1);
            float cs = std::cos(step), sn = std::sin(step);
            Vector2 d = outerA;
            for (int k = 0; k < corners; ++k) {
                d = Rotate(d, cs, sn);
                outer.push_back(p + d * half);
            }
        }
        outer.push_back(p + outerB * half);
    }

    // Right side to left side around the start point, behind it.
    void StartCap(Vector2 p, Vector2 dir, Vector2 n, float half) {
        if (caps == 0) {
            Vector2 back = dir * (-0.5f * pixel);
            out.startCap.push_back(p - n * half + back);
            out.startCap.push_back(p + n * half + back);
            return;
        }
        for (int k = 1; k <= caps; ++k) {
            float t = Mathf::PI * float(k) / float(caps + 1);
            out.startCap.push_back(p + (n * -std::cos(t) - dir * std::sin(t)) * half);
        }
    }

    // Left side to right side around the end point, beyond it.
    void EndCap(Vector2 p, Vector2 dir, Vector2 n, float half) {
        if (caps == 0) {
            Vector2 ahead = dir * (0.5f * pixel);
            out.endCap.push_back(p + n * half + ahead);
            out.endCap.push_back(p - n * half + ahead);
            return;
        }
        for (int k = 1; k <= caps; ++k) {
            float t = Mathf::PI * float(k) / float(caps + 1);
            out.endCap.push_back(p + (n * std::cos(t) + dir * std::sin(t)) * half);
        }
    }

    void Dot(Vector2 center) {
        float half = HalfAt(0);
        if (!(half > 0)) return;
        int ring = 2 * (caps + 1);
        float step = 2.0f * Mathf::PI / float(ring);
        for (int k = 0; k < ring; ++k)
            out.left.push_back(center + Vector2{std::cos(step * float(k)), std::sin(step * float(k))} * half);
        out.dot = true;
        out.leftMarks = {0, int(out.left.size())};
        out.rightMarks = {0, 0};
    }

    LineOutline& out;
    float total = 0;
};

} // namespace

void LineOutline::Clear() {
    left.clear();
    right.clear();
    startCap.clear();
    endCap.clear();
    leftMarks.clear();
    rightMarks.clear();
    dot = false;
}

void BuildLineOutline(std::span<const Vector3> points, const LineStyle& style, LineOutline& out) {
    out.Clear();
    OutlineBuilder(style, out).Run(points);
}

} // namespace Korvane::Engine
