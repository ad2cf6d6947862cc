// LineRenderer: a polyline with widths, a colour gradient along its length, end caps, corners and
// a texture mode, drawn anti-aliased: from its outline by coverage (LineOutline) when it has one
// colour and no texture, else through LineTessellator's feathered triangles.
//
// - Positions are world space when useWorldSpace (the default), else local to the transform.
// - Width at a fraction t of the length: lerp(startWidth, endWidth, t) * widthMultiplier.
// - Colour: colorGradient(t) * material colour * texture (material main texture; without one the
//   line is plain vertex colour). startColor/endColor are shorthands that rewrite the gradient as
//   a two-key ramp.
// - numCapVertices: 0 = square ends, N > 0 = round ends. numCornerVertices: 0 = mitred corners,
//   N > 0 = rounded. textureMode Tile repeats the texture every world-width along the line.
//
// Positions are kept behind methods so each change bumps positionsVersion(); the render system
// re-tessellates a line only when its positions, style or the camera scale changed, and redraws
// only the screen pieces whose triangles changed, so a stroke growing one point at a time stays
// cheap. Style fields are tracked (engine/core/Tracked.h): assigning one marks the line changed.
//
// Tessellation() keeps the mesh of each of the last two camera scales and remembers the first
// position changed since, so a world-space stroke that grows or rewrites its tail is tessellated
// again only from there (LineTessellation says which looks allow that).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Gradient.h"
#include "engine/render/LineTessellator.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Korvane::Engine {

class LineRenderer : public Renderer {
    KORVANE_COMPONENT(LineRenderer)
  public:
    KORVANE_TRACKED(LineRenderer, float, startWidth, MarkChanged) = 1;
    KORVANE_TRACKED(LineRenderer, float, endWidth, MarkChanged) = 1;
    KORVANE_TRACKED(LineRenderer, float, widthMultiplier, MarkChanged) = 1;
    KORVANE_TRACKED(LineRenderer, Gradient, colorGradient, MarkChanged);
    KORVANE_TRACKED(LineRenderer, std::shared_ptr<Material>, material, MarkChanged);
    KORVANE_TRACKED(LineRenderer, int, numCapVertices, MarkChanged) = 0;
    KORVANE_TRACKED(LineRenderer, int, numCornerVertices, MarkChanged) = 0;
    KORVANE_TRACKED(LineRenderer, LineTextureMode, textureMode, MarkChanged) = LineTextureMode::Stretch;
    // Switching it moves every point the tessellation saw.
    KORVANE_TRACKED(LineRenderer, bool, useWorldSpace, SpaceChanged) = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with zero points or shrinks from the end; negative counts are treated as 0.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored (GetPosition answers zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Replaces all positions (and the count).
    void SetPositions(const std::vector<Vector3>& points);
    void SetPositions(std::span<const Vector3> points);
    // Keeps the positions before `first` (at most the current count) and replaces the rest with
    // `tail`: the cheap way to rewrite the end of a stroke.
    void SetPositions(int first, std::span<const Vector3> tail);
    // Appends one position: the cheap way for a stroke to grow.
    void AddPosition(const Vector3& position);
    const std::vector<Vector3>& GetPositions() const { return positions; }
    uint64_t positionsVersion() const { return version; }

    Color startColor() const { return colorGradient->Evaluate(0); }
    Color endColor() const { return colorGradient->Evaluate(1); }
    void SetStartColor(const Color& c) { SetColors(c, endColor()); }
    void SetEndColor(const Color& c) { SetColors(startColor(), c); }
    void SetColors(const Color& start, const Color& end);

    // The style the tessellator gets for a camera drawing pixelsPerUnit screen pixels per unit.
    LineStyle StyleFor(float pixelsPerUnit) const;
    // Positions in world space (transformed when !useWorldSpace).
    void WorldPositions(std::vector<Vector3>& out) const;
    // The mesh for `style` (StyleFor of the drawing camera); `uvsUsed` false when no texture is drawn.
    const LineMesh& Tessellation(const LineStyle& style, bool uvsUsed) const;

    Bounds bounds() const override;

  private:
    // A position at `index` or later may have changed.
    void Changed(size_t index);
    void SpaceChanged() { Changed(0); }

    std::vector<Vector3> positions;
    uint64_t version = 1;
    struct MeshCache {
        LineTessellation tessellation;
        float pixelsPerUnit = -1;
        size_t firstChanged = 0;
        uint64_t lastUse = 0;
    };
    mutable MeshCache meshes[2];
    mutable uint64_t meshUses = 0;
    mutable std::vector<Vector3> scratchWorld;
    // bounds() of a world-space line, kept until the positions or widths change.
    mutable uint64_t boundsVersion = 0;
    mutable float boundsHalfWidth = -1;
    mutable Bounds cachedBounds;
};

} // namespace Korvane::Engine
