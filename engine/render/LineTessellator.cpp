#include "engine/render/LineTessellator.h"

#include "engine/render/LinePoints.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Korvane::Engine {

using detail::DistinctPoints;
using detail::Finite;
using detail::Perp;
using detail::Rotate;

namespace {

// Half-widths of one cross-section: opaque core and feathered outer edge.
struct Profile {
    float core = 0, outer = 0, alphaScale = 1;
};

// Indices of a cross-section's four vertices: left outer, left core, right core, right outer.
struct Section {
    int first = 0;
    int LeftOuter() const { return first; }
    int LeftCore() const { return first + 1; }
    int RightCore() const { return first + 2; }
    int RightOuter() const { return first + 3; }
};

} // namespace

// The builder's state at the top of its walk: segment a -> b is next, `prev` is the section at a.
// Everything emitted so far depends only on the points up to b.
struct LineTessellation::Checkpoint {
    DistinctPoints::State walk;
    Vector2 a, b, dir;
    float lenAB = 0, distA = 0;
    Section prev;
    long long tileIndex = 0;
    size_t vertexCount = 0, indexCount = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Raw index of b: the checkpoint holds while no point up to it changes.
    size_t LastRawIndex() const { return walk.index - 1; }
};

namespace {

class Builder : private detail::LineMetrics {
  public:
    Builder(const Gradient& g, const LineStyle& style, std::vector<LineVertex>& v, std::vector<int>& i)
        : LineMetrics(style), gradient(g), vertices(v), indices(i) {
        tile = style.textureMode == LineTextureMode::Tile;
        tileLength = (Finite(style.tileLength) && style.tileLength > 0)
                         ? style.tileLength
                         : (startWidth > 0 ? startWidth : endWidth);
        // A tile shorter than a pixel is invisible and would only multiply vertices.
        tileLength = std::max(tileLength, std::max(pixel, 1e-4f));
        float c = std::cos(Mathf::PI / float(caps + 1)), s = std::sin(Mathf::PI / float(caps + 1));
        capCos = c;
        capSin = s;
    }

    bool Visible() const { return startWidth > 0 || endWidth > 0; }

    using Checkpoint = LineTessellation::Checkpoint;

    // `checkpoints`, when given, receives the state at every point, so a later call can continue
    // from one of them (see Resume). `lengthKnown` false skips measuring the whole line: only for
    // styles whose look does not depend on the fraction of the length.
    void Run(std::span<const Vector3> points, std::vector<Checkpoint>* checkpoints = nullptr,
             bool lengthKnown = true) {
        size_t count = 0;
        Vector2 p, last;
        if (lengthKnown || !checkpoints) {
            DistinctPoints pass1(points);
            while (pass1.Next(p)) {
                if (count > 0) total += (p - last).Magnitude();
                last = p;
                ++count;
            }
        } else {
            DistinctPoints pass1(points);
            while (count < 3 && pass1.Next(p)) {
                last = p;
                ++count;
            }
        }
        if (count == 0) return;
        if (count == 1) {
            if (caps > 0) Dot(last);
            return;
        }
        Reserve(lengthKnown ? count : std::max<size_t>(count, points.size()));

        DistinctPoints walk(points);
        Checkpoint state;
        walk.Next(state.a);
        walk.Next(state.b);
        state.lenAB = (state.b - state.a).Magnitude();
        state.dir = (state.b - state.a) / state.lenAB;
        state.distA = 0;
        state.prev = StraightSection(state.a, Perp(state.dir), 0.0f);
        StartEnd(state.prev, state.a, state.dir);
        Walk(walk, state, checkpoints);
    }

    // Continues a walk from a checkpoint of an earlier run over the same first points; the
    // buffers must hold exactly what that run had emitted up to the checkpoint.
    void Resume(std::span<const Vector3> points, const Checkpoint& from,
                std::vector<Checkpoint>* checkpoints) {
        DistinctPoints walk(points);
        walk.Restore(from.walk);
        Checkpoint state = from;
        tileIndex = from.tileIndex;
        minX = from.minX;
        minY = from.minY;
        maxX = from.maxX;
        maxY = from.maxY;
        Grow(vertices, vertices.size() + (points.size() - from.walk.index + 2) * 16);
        Grow(indices, indices.size() + (points.size() - from.walk.index + 2) * 60);
        Walk(walk, state, checkpoints);
    }

    Rect Bounds() const {
        if (minX > maxX) return {};
        return {minX, minY, maxX - minX, maxY - minY};
    }

  private:
    void Walk(DistinctPoints& walk, Checkpoint& s, std::vector<Checkpoint>* checkpoints) {
        for (;;) {
            if (checkpoints) {
                s.walk = walk.Save();
                s.tileIndex = tileIndex;
                s.vertexCount = vertices.size();
                s.indexCount = indices.size();
                s.minX = minX;
                s.minY = minY;
                s.maxX = maxX;
                s.maxY = maxY;
                checkpoints->push_back(s);
            }
            float distB = s.distA + s.lenAB;
            if (tile) s.prev = TileCuts(s.prev, s.a, s.dir, s.distA, distB);
            Vector2 c;
            bool more = walk.Next(c);
            if (!more) {
                Section end = StraightSection(s.b, Perp(s.dir), distB);
                Connect(s.prev, end);
                FinishEnd(end, s.b, s.dir, distB);
                return;
            }
            float lenBC = (c - s.b).Magnitude();
            Vector2 nextDir = (c - s.b) / lenBC;
            s.prev = Corner(s.prev, s.b, s.dir, nextDir, distB);
            s.a = s.b;
            s.b = c;
            s.dir = nextDir;
            s.lenAB = lenBC;
            s.distA = distB;
        }
    }

    Profile ProfileAt(float dist) const {
        float w = Mathf::LerpUnclamped(startWidth, endWidth, Fraction(dist));
        Profile pr;
        float half = w * 0.5f;
        pr.core = std::max(half - pixel * 0.5f, 0.0f);
        pr.outer = half + pixel * 0.5f;
        if (pixel > 0 && w < pixel) pr.alphaScale = w / pixel;
        return pr;
    }

    float Fraction(float dist) const { return total > 0 ? Mathf::Clamp01(dist / total) : 0.0f; }

    float U(float dist) const {
        if (!tile) return Fraction(dist);
        return Mathf::Clamp01((dist - float(tileIndex) * tileLength) / tileLength);
    }

    Color CoreColor(float dist, const Profile& pr) const {
        Color c = gradient.Evaluate(Fraction(dist));
        c.a *= pr.alphaScale;
        return c;
    }

    int Emit(Vector2 pos, const Color& color, Vector2 uv) {
        minX = std::min(minX, pos.x);
        minY = std::min(minY, pos.y);
        maxX = std::max(maxX, pos.x);
        maxY = std::max(maxY, pos.y);
        vertices.push_back({pos, color, uv});
        return int(vertices.size() - 1);
    }

    void Triangle(int a, int b, int c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // Four vertices across the line at `center`; leftDir/rightDir are the offset directions for
    // one half-width (unit normals, or mitre vectors longer than one).
    Section EmitSection(Vector2 center, Vector2 leftDir, Vector2 rightDir, float dist, float u) {
        Profile pr = ProfileAt(dist);
        Color core = CoreColor(dist, pr);
        Color edge = core;
        edge.a = 0;
        float vCore = pr.outer > 0 ? 0.5f * pr.core / pr.outer : 0.0f;
        Section s{Emit(center + leftDir * pr.outer, edge, {u, 0.0f})};
        Emit(center + leftDir * pr.core, core, {u, 0.5f - vCore});
        Emit(center + rightDir * pr.core, core, {u, 0.5f + vCore});
        Emit(center + rightDir * pr.outer, edge, {u, 1.0f});
        return s;
    }

    Section StraightSection(Vector2 center, Vector2 normal, float dist) {
        return EmitSection(center, normal, -normal, dist, U(dist));
    }

    void Connect(Section a, Section b) {
        for (int lane = 0; lane < 3; ++lane)
            Quad(a.first + lane, a.first + lane + 1, b.first + lane + 1, b.first + lane);
    }

    // Tile mode: closes the current tile at every tile edge inside (distA, distB) and opens the next,
    // so the u of every vertex stays within 0..1.
    Section TileCuts(Section prev, Vector2 a, Vector2 dir, float distA, float distB) {
        float len = distB - distA;
        float tolerance = tileLength * 1e-4f;
        while (float(tileIndex + 1) * tileLength < distB - tolerance) {
            float edgeDist = float(tileIndex + 1) * tileLength;
            Vector2 pos = a + dir * std::clamp(edgeDist - distA, 0.0f, len);
            Vector2 n = Perp(dir);
            Section closing = EmitSection(pos, n, -n, edgeDist, 1.0f);
            Connect(prev, closing);
            ++tileIndex;
            prev = EmitSection(pos, n, -n, edgeDist, 0.0f);
        }
        return prev;
    }

    // Joins the segment arriving along d0 with the one leaving along d1 at p; returns the section
    // that the next segment starts from.
    Section Corner(Section prev, Vector2 p, Vector2 d0, Vector2 d1, float dist) {
        Vector2 n0 = Perp(d0), n1 = Perp(d1);
        float dot = Vector2::Dot(d0, d1);
        float cross = d0.x * d1.y - d0.y * d1.x;
        float onePlusDot = 1.0f + dot;
        // |mitre| = sqrt(2 / (1 + dot)) half-widths, so the limit is a bound on 1 + dot.
        bool miterOk = onePlusDot >= minMiterOnePlusDot;
        Vector2 miter = miterOk ? (n0 + n1) / onePlusDot : Vector2{};
        float u = U(dist);

        if (corners == 0 && miterOk) {
            Section s = EmitSection(p, miter, -miter, dist, u);
            Connect(prev, s);
            return s;
        }

        // Outer side gets the bevel or the round; the inner side meets at the mitre point when that
        // is within the limit, otherwise the two segments simply overlap there.
        bool turnLeft = cross >= 0;
        float side = turnLeft ? -1.0f : 1.0f; // +1: outer side is the left
        Vector2 outerA = n0 * side, outerB = n1 * side;
        Vector2 innerA = miterOk ? miter * -side : n0 * -side;
        Vector2 innerB = miterOk ? miter * -side : n1 * -side;
        bool outerLeft = side > 0;

        Section a =
            outerLeft ? EmitSection(p, outerA, innerA, dist, u) : EmitSection(p, innerA, outerA, dist, u);
        Connect(prev, a);

        Profile pr = ProfileAt(dist);
        Color core = CoreColor(dist, pr);
        Color edge = core;
        edge.a = 0;
        float vCore = pr.outer > 0 ? 0.5f * pr.core / pr.outer : 0.0f;
        float vArcCore = outerLeft ? 0.5f - vCore : 0.5f + vCore;
        float vArcEdge = outerLeft ? 0.0f : 1.0f;

        int pivot = Emit(p, core, {u, 0.5f});
        int arcFirst = int(vertices.size());
        if (corners > 0) {
            float turn = std::atan2(std::fabs(cross), dot); // 0..pi
            float step = -side * turn / float(corners + 1);
            float c = std::cos(step), s = std::sin(step);
            Vector2 d = outerA;
            for (int k = 0; k < corners; ++k) {
                d = Rotate(d, c, s);
                Emit(p + d * pr.core, core, {u, vArcCore});
                Emit(p + d * pr.outer, edge, {u, vArcEdge});
            }
        }

        Section b =
            outerLeft ? EmitSection(p, outerB, innerB, dist, u) : EmitSection(p, innerB, outerB, dist, u);

        int outerCoreA = outerLeft ? a.LeftCore() : a.RightCore();
        int outerEdgeA = outerLeft ? a.LeftOuter() : a.RightOuter();
        int innerCoreA = outerLeft ? a.RightCore() : a.LeftCore();
        int outerCoreB = outerLeft ? b.LeftCore() : b.RightCore();
        int outerEdgeB = outerLeft ? b.LeftOuter() : b.RightOuter();
        int innerCoreB = outerLeft ? b.RightCore() : b.LeftCore();

        Triangle(innerCoreA, outerCoreA, pivot);
        Triangle(innerCoreB, pivot, outerCoreB);
        int prevCore = outerCoreA, prevEdge = outerEdgeA;
        for (int k = 0; k <= corners; ++k) {
            int nextCore = k < corners ? arcFirst + 2 * k : outerCoreB;
            int nextEdge = k < corners ? arcFirst + 2 * k + 1 : outerEdgeB;
            Triangle(pivot, prevCore, nextCore);
            Quad(prevCore, prevEdge, nextEdge, nextCore);
            prevCore = nextCore;
            prevEdge = nextEdge;
        }
        return b;
    }

    // Round cap: a half fan around `center` from the section's left side to its right side,
    // turning through -dir (the start) or +dir (the end).
    void Cap(Section s, Vector2 center, Vector2 normal, float dist, bool atStart) {
        Profile pr = ProfileAt(dist);
        Color core = CoreColor(dist, pr);
        Color edge = core;
        edge.a = 0;
        float u = U(dist);
        int mid = Emit(center, core, {u, 0.5f});
        int arcFirst = int(vertices.size());
        float sn = atStart ? capSin : -capSin;
        Vector2 d = normal;
        for (int k = 0; k < caps; ++k) {
            d = Rotate(d, capCos, sn);
            float lateral = Vector2::Dot(d, normal); // +1 left .. -1 right
            Emit(center + d * pr.core, core,
                 {u, 0.5f - 0.5f * lateral * (pr.outer > 0 ? pr.core / pr.outer : 0.0f)});
            Emit(center + d * pr.outer, edge, {u, 0.5f - 0.5f * lateral});
        }
        int prevCore = s.LeftCore(), prevEdge = s.LeftOuter();
        for (int k = 0; k <= caps; ++k) {
            int nextCore = k < caps ? arcFirst + 2 * k : s.RightCore();
            int nextEdge = k < caps ? arcFirst + 2 * k + 1 : s.RightOuter();
            Triangle(mid, prevCore, nextCore);
            Quad(prevCore, prevEdge, nextEdge, nextCore);
            prevCore = nextCore;
            prevEdge = nextEdge;
        }
    }

    // Square end: a transparent copy of the section one pixel further out, for the fade.
    void SquareEnd(Section s, Vector2 shift) {
        Section faded{int(vertices.size())};
        for (int k = 0; k < 4; ++k) {
            LineVertex v = vertices[size_t(s.first + k)];
            v.position += shift;
            v.color.a = 0;
            Emit(v.position, v.color, v.uv);
        }
        Connect(faded, s);
    }

    void StartEnd(Section s, Vector2 p, Vector2 dir) {
        if (caps > 0)
            Cap(s, p, Perp(dir), 0.0f, true);
        else
            SquareEnd(s, dir * -pixel);
    }

    void FinishEnd(Section s, Vector2 p, Vector2 dir, float dist) {
        if (caps > 0)
            Cap(s, p, Perp(dir), dist, false);
        else
            SquareEnd(s, dir * pixel);
    }

    // A lone position with round caps: a full disc of the start width.
    void Dot(Vector2 center) {
        Profile pr = ProfileAt(0.0f);
        Color core = CoreColor(0.0f, pr);
        Color edge = core;
        edge.a = 0;
        int ring = 2 * (caps + 1);
        float ratio = pr.outer > 0 ? pr.core / pr.outer : 0.0f;
        int mid = Emit(center, core, {0.5f, 0.5f});
        int first = int(vertices.size());
        float step = 2.0f * Mathf::PI / float(ring);
        for (int k = 0; k < ring; ++k) {
            Vector2 d{std::cos(step * float(k)), std::sin(step * float(k))};
            Emit(center + d * pr.core, core, {0.5f + 0.5f * d.x * ratio, 0.5f - 0.5f * d.y * ratio});
            Emit(center + d * pr.outer, edge, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y});
        }
        for (int k = 0; k < ring; ++k) {
            int c0 = first + 2 * k, c1 = first + 2 * ((k + 1) % ring);
            Triangle(mid, c0, c1);
            Quad(c0, c0 + 1, c1 + 1, c1);
        }
    }

    // One reservation up front (an upper bound), so a long line does not grow the buffers step by step.
    void Reserve(size_t count) {
        size_t perCorner = 4 + (corners > 0 ? size_t(9 + 2 * corners) : 9); // worst case: bevel or round
        size_t tiles = tile ? size_t(total / tileLength) + 1 : 0;
        size_t ends = caps > 0 ? 2 * size_t(1 + 2 * caps) : 8;
        size_t v = count * perCorner + tiles * 8 + ends + 8;
        size_t t = count * (6 + 6 + size_t(3 * (corners + 1))) + tiles * 6 + 2 * size_t(3 * (caps + 1)) + 12;
        Grow(vertices, vertices.size() + v);
        Grow(indices, indices.size() + 3 * t);
    }

    // Geometric growth: many lines appended one after another into one buffer must not
    // reallocate for each line.
    template <typename T> static void Grow(std::vector<T>& buffer, size_t needed) {
        if (needed > buffer.capacity()) buffer.reserve(std::max(needed, 2 * buffer.capacity()));
    }

    const Gradient& gradient;
    std::vector<LineVertex>& vertices;
    std::vector<int>& indices;
    float tileLength = 1;
    float capCos = 0, capSin = 1;
    bool tile = false;
    long long tileIndex = 0;
    float total = 0;
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
};

} // namespace

Rect LineTessellator::Append(std::span<const Vector3> points, const Gradient& colors, const LineStyle& style,
                             std::vector<LineVertex>& vertices, std::vector<int>& indices) {
    Builder builder(colors, style, vertices, indices);
    if (!builder.Visible()) return {};
    builder.Run(points);
    return builder.Bounds();
}

LineMesh LineTessellator::Tessellate(std::span<const Vector3> points, const Gradient& colors,
                                     const LineStyle& style) {
    LineMesh mesh;
    mesh.bounds = Append(points, colors, style, mesh.vertices, mesh.indices);
    return mesh;
}

namespace {} // namespace

LineTessellation::LineTessellation() = default;
LineTessellation::~LineTessellation() = default;
LineTessellation::LineTessellation(const LineTessellation&) = default;
LineTessellation& LineTessellation::operator=(const LineTessellation&) = default;

void LineTessellation::Clear() {
    mesh = {};
    checkpoints.clear();
    valid = false;
    pointCount = 0;
}

const LineMesh& LineTessellation::Update(std::span<const Vector3> points, size_t firstChanged,
                                         const Gradient& colors, const LineStyle& style, bool uvsUsed) {
    const bool sameLook = valid && style == lastStyle && uvsUsed == lastUvsUsed && colors == lastColors;
    if (sameLook && firstChanged >= points.size() && points.size() == pointCount) {
        lastWalked = 0;
        return mesh;
    }
    firstChanged = std::min(firstChanged, std::min(points.size(), pointCount));

    Builder builder(colors, style, mesh.vertices, mesh.indices);
    const bool canContinue = builder.Visible() && style.startWidth == style.endWidth && colors.IsUniform() &&
                             (style.textureMode == LineTextureMode::Tile || !uvsUsed);

    // The latest checkpoint whose points are all unchanged.
    const Checkpoint* from = nullptr;
    if (sameLook && continuable && canContinue) {
        auto it = std::partition_point(checkpoints.begin(), checkpoints.end(),
                                       [&](const Checkpoint& c) { return c.LastRawIndex() < firstChanged; });
        if (it != checkpoints.begin()) {
            --it;
            checkpoints.erase(it + 1, checkpoints.end());
            from = &checkpoints.back();
        }
    }

    static std::atomic<uint64_t> serials{0};
    mesh.previousSerial = mesh.serial;
    mesh.serial = ++serials;
    mesh.keptVertices = mesh.keptIndices = 0;
    if (from) {
        const Checkpoint resume = *from;
        checkpoints.pop_back(); // the walk records it again
        mesh.vertices.resize(resume.vertexCount);
        mesh.indices.resize(resume.indexCount);
        mesh.keptVertices = resume.vertexCount;
        mesh.keptIndices = resume.indexCount;
        builder.Resume(points, resume, &checkpoints);
        lastWalked = points.size() - resume.LastRawIndex();
    } else {
        mesh.vertices.clear();
        mesh.indices.clear();
        checkpoints.clear();
        if (builder.Visible()) builder.Run(points, canContinue ? &checkpoints : nullptr, !canContinue);
        lastWalked = points.size();
    }
    mesh.bounds = builder.Bounds();
    valid = true;
    continuable = canContinue;
    pointCount = points.size();
    lastStyle = style;
    if (!(colors == lastColors)) lastColors = colors;
    lastUvsUsed = uvsUsed;
    return mesh;
}

} // namespace Korvane::Engine
