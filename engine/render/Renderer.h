// Renderer: the common base of everything the cameras draw from the scene (SpriteRenderer,
// LineRenderer), with its place in the drawing order.
//
// Drawing order within one camera, bottom to top:
//   1. sorting layer, by the layer's position in the SortingLayer table;
//   2. sortingOrder (32-bit, lower first);
//   3. ties: the renderer created earlier draws first (a stable creation serial, never reused;
//      a copy made by Instantiate counts as created when it is copied).
// Renderer::DrawsBefore states the same rule for other systems (the point query picks the
// topmost collider by it).
//
// A renderer is drawn while it is enabled and its object is active in the hierarchy, and only by
// cameras whose cullingMask holds the object's layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

// Axis-aligned box in world units.
struct Bounds {
    Vector3 center;
    Vector3 extents; // half the size
    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        return Bounds((mn + mx) * 0.5f, mx - mn);
    }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    // In x and y only (everything here is 2D).
    bool Contains2D(Vector2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
               p.y <= center.y + extents.y;
    }
    bool operator==(const Bounds&) const = default;
};

// Named sorting layers in drawing order. "Default" (id 0) always exists. Content adds its own
// once at start-up; a layer added later draws above the earlier ones.
class SortingLayer {
  public:
    // Adds a layer above all existing ones and returns its id; an existing name returns its id.
    static int Add(const std::string& name);
    // Id of the named layer, or -1 when there is none.
    static int NameToID(const std::string& name);
    static std::string IDToName(int id);
    // Position of the layer in the drawing order (0 = bottom); unknown ids count as "Default".
    static int GetLayerValueFromID(int id);
    // Back to just "Default" (tests).
    static void ResetForTests();
};

class Renderer : public Behaviour {
  public:
    Renderer();
    Renderer(const Renderer& other);
    ~Renderer() override;

    KORVANE_TRACKED(Renderer, int, sortingLayerID, MarkChanged) = 0;
    KORVANE_TRACKED(Renderer, int32_t, sortingOrder, MarkChanged) = 0;

    std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    // An unknown name logs a warning and keeps the current layer.
    void SetSortingLayerName(const std::string& layerName);

    // World-space box around what is drawn (empty box at the object's position when nothing is).
    virtual Bounds bounds() const = 0;

    uint64_t CreationSerial() const { return serial; }
    // True when a is drawn before (underneath) b by the rule above.
    static bool DrawsBefore(const Renderer& a, const Renderer& b);

    // Renderers currently drawn (enabled, object active), in no particular order.
    static const std::vector<Renderer*>& ActiveRenderers();

    void OnEnable() override;
    void OnDisable() override;
    void OnPlacementChanged() override { MarkChanged(); }

    // Something this renderer draws changed: the render systems look at it again next frame.
    // Every tracked field and position change calls it; call it after changing what it draws in
    // any other way.
    void MarkChanged();
    // Enabled with its object active (in ActiveRenderers()).
    bool IsDrawn() const { return registryIndex >= 0; }

  private:
    void Unregister();
    uint64_t serial;
    int registryIndex = -1;
    uint64_t loggedAt = 0; // where the change log last took it
};

} // namespace Korvane::Engine
