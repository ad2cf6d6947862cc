// ScrollRect: a scroll view. Dragging it moves `content` (a child of `viewport`, or of the scroll
// view itself without one) along the enabled axes; after the release the content glides on with
// the drag's velocity, slowed by decelerationRate (the fraction of speed kept per second), and
// content dragged past its ends is pulled back (Elastic: rubber band while dragging, a spring of
// `elasticity` seconds after; Clamped: never past the ends; Unrestricted: no ends).
//
// velocity is in content units per second, measured over the drag; StopMovement zeroes it.
// Drag begin and end reach other listeners on the same object as usual (an EventTrigger with
// BeginDrag / EndDrag entries beside the scroll view hears them too). Movement runs in LateUpdate,
// after the behaviours that may have moved the content in Update.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Korvane::Engine::UI {

class RectTransform;

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
    KORVANE_COMPONENT(ScrollRect)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Content units moved per wheel notch.
    float scrollSensitivity = 1;
    // Called with the normalized position whenever the content moved.
    UIEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocityValue; }
    void SetVelocity(Vector2 v) { velocityValue = v; }
    void StopMovement() { velocityValue = {}; }
    bool isDragging() const { return dragging; }

    // 0 = content at its left / bottom end, 1 = at its right / top end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }

    void LateUpdate() override;
    void OnDisable() override;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    RectTransform* ViewRect() const;
    void UpdateBounds();
    // How far the content must move to be back inside its ends if it moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);

    Bounds viewBounds, contentBounds;
    Vector2 velocityValue;
    Vector2 pointerStartLocalCursor;
    Vector2 contentStartPosition;
    Vector2 prevPosition;
    Bounds prevViewBounds, prevContentBounds;
    bool dragging = false;
    bool havePrev = false;
};

} // namespace Korvane::Engine::UI
