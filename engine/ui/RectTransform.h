// RectTransform: the layout rectangle of a UI element. A component that sits next to the object's
// plain Transform (every object has one) and places it.
//
// The rectangle is defined against the parent's RectTransform (a parent without one counts as an
// empty rectangle at its origin):
//   anchorMin / anchorMax  corners of the anchor box, as fractions of the parent rectangle;
//   sizeDelta              how much bigger the rectangle is than its anchor box;
//   pivot                  the point of the rectangle (0..1 on each axis) that the object's
//                          Transform stands for: localPosition is the pivot, in parent space;
//   anchoredPosition       the pivot's offset from its reference point in the anchor box.
//   offsetMin / offsetMax  the lower-left / upper-right corners' offsets from the anchor box's.
//
// Position: anchoredPosition is kept here and written into Transform.localPosition (x, y; z passes
// through as anchoredPosition3D.z), so world positions of UI objects are simply their Transforms'.
// A Transform moved from outside (SetPosition, SetParent keeping its world position) is noticed
// and its new place becomes the anchored position. When a rectangle changes through these setters
// its RectTransform children are re-placed at once; after a change the setters cannot see (a new
// parent, a parent that is resized by something else) Sync() re-places the element, and the UI
// calls it for every canvas each frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine::UI {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class GridLayoutGroup;
class RectMask2D;
class Shadow;

class RectTransform final : public Component {
    KORVANE_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMinValue; }
    Vector2 anchorMax() const { return anchorMaxValue; }
    Vector2 pivot() const { return pivotValue; }
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(const Vector3& v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both corners to one parent edge: `inset` from that edge, `size` along the axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(Vector3 corners[4]) const;
    void GetWorldCorners(Vector3 corners[4]);

    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;

    // Re-places this element against its parent's current rectangle; SyncTree does the same for
    // every RectTransform below it as well.
    void Sync();
    void SyncTree();

    // The UI components on this object, looked up once and again only when the object's
    // components change (the UI's frame passes read them for every element every frame).
    struct Parts {
        Ref<Canvas> canvas;
        Ref<GridLayoutGroup> grid;
        Ref<ContentSizeFitter> fitter;
        Ref<RectMask2D> mask;
        std::vector<Ref<CanvasGroup>> groups;
        std::vector<Ref<Graphic>> graphics;
        std::vector<Ref<Shadow>> shadows;
    };
    const Parts& parts() const;

private:
    Vector2 AnchorReference(const Rect& parentRectangle) const;
    Rect ParentRectangle() const;
    void AdoptExternalMove() const;
    // After a change of this rectangle: re-place self and the children.
    void Changed();

    Vector2 anchorMinValue{0.5f, 0.5f};
    Vector2 anchorMaxValue{0.5f, 0.5f};
    Vector2 pivotValue{0.5f, 0.5f};
    Vector2 sizeDeltaValue{100, 100};
    mutable Vector2 anchoredValue;
    // What this component last wrote into Transform.localPosition (x, y): a different value there
    // means somebody moved the Transform.
    mutable Vector2 lastWritten;
    mutable bool placed = false;
    // Lookup caches; both are checked against what they were taken from before use.
    mutable Ref<RectTransform> cachedParentRect;
    mutable Parts cachedParts;
    mutable uint64_t partsFingerprint = 0;
};

// A new object with a RectTransform under `parent` (local pose at the origin); a template when
// `asTemplate` is set.
RectTransform* CreateUIObject(const std::string& name, Transform* parent = nullptr, bool asTemplate = false);

} // namespace Korvane::Engine::UI
