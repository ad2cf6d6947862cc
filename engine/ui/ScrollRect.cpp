/*
 * Scrolls by moving the content's anchored position and comparing its bounds with the view's, both
 * in the view's local space. Drag and wheel events move the content directly; LateUpdate() adds
 * the spring or the glide, measures velocity during a drag and reports changes. CalculateOffset()
 * works from the stored bounds, so UpdateBounds() must run first whenever the content or view may
 * have moved. OnDrag() does nothing until OnBeginDrag() has recorded a start point.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Korvane::Engine::UI {

namespace {

// Critically damped spring toward `target`: reaches it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// How far a drag past the end actually moves: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100, a drag 100 past the end gives a = 1.55 and a result of about 35.5. The
    // result approaches viewSize but does not reach it, and keeps the sign of the input.
    float a = std::fabs(overStretching) * 0.55f / viewSize + 1;
    return (1 - 1 / a) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

float Axis(Vector2 v, int i) { return i == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int i, float value) { (i == 0 ? v.x : v.y) = value; }

} // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    Rect vr = view->rect();
    viewBounds = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};

    Vector3 corners[4];
    // Going through world space makes content scale and rotation count; the bounds are the box
    // around the four corners as the view sees them.
    c->GetWorldCorners(corners);
    Transform* vt = view->transform();
    Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 mx{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (auto& w : corners) {
        Vector3 l = vt->InverseTransformPoint(w);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    Vector2 pivot = c->pivot();
    for (int i = 0; i < 2; ++i) {
        // For a view of 100, content of 60 and pivot 0, excess is 40 and only the max side grows,
        // so the content rests at the min end. Without this, short content would be judged against
        // ends it cannot both reach.
        float excess = Axis(viewBounds.size(), i) - (Axis(mx, i) - Axis(mn, i));
        if (excess > 0) {
            float p = Axis(pivot, i);
            SetAxis(mn, i, Axis(mn, i) - excess * p);
            SetAxis(mx, i, Axis(mx, i) + excess * (1 - p));
        }
    }
    contentBounds = {mn, mx};
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        // For a view of 0 to 100 and content of 0 to 300, a delta of 20 leaves a gap at the min
        // end and gives -20; a delta of -250 puts the max end at 50 and gives 50.
        float mn = Axis(contentBounds.min, i) + Axis(delta, i);
        float mx = Axis(contentBounds.max, i) + Axis(delta, i);
        if (mn > Axis(viewBounds.min, i))
            SetAxis(offset, i, Axis(viewBounds.min, i) - mn);
        else if (mx < Axis(viewBounds.max, i))
            SetAxis(offset, i, Axis(viewBounds.max, i) - mx);
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    // A disabled axis keeps its place whatever the caller asked for.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) {
        c->SetAnchoredPosition(position);
        // The stored bounds describe the old position, and callers go on to use them.
        UpdateBounds();
    }
}

// Stops a running glide before the drag starts.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocityValue = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!isActiveAndEnabled() || !view || !c) return;
    UpdateBounds();
    Vector2 local;
    // On failure dragging stays false, so the OnDrag() calls that follow are ignored.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.position, local)) return;
    pointerStartLocalCursor = local;
    contentStartPosition = c->anchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!dragging || !isActiveAndEnabled() || !view || !c) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so what the rubber band holds
    // back does not add up over events.
    Vector2 position = contentStartPosition + (local - pointerStartLocalCursor);
    // The bounds were taken at the present position, so the move is passed relative to it.
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has already put the content back at its end; this lets it out again by the
        // reduced amount, on the same side the pointer pulled it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!isActiveAndEnabled() || !c) return;
    UpdateBounds();
    // Turning the wheel up moves the content down, which brings its upper part into view.
    Vector2 delta{e.scrollDelta.x, -e.scrollDelta.y};
    if (vertical && !horizontal) {
        // With one axis enabled the stronger wheel direction drives it, so a sideways wheel still
        // scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass its end here; the spring in LateUpdate() brings it back.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    // Otherwise a drag or glide would carry on when the view is enabled again.
    dragging = false;
    velocityValue = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c || !ViewRect()) return;
    UpdateBounds();
    float dt = Time::deltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging && (offset != Vector2{} || velocityValue != Vector2{}) && dt > 0) {
        Vector2 position = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            float v = Axis(velocityValue, i);
            if (movementType == MovementType::Elastic && Axis(offset, i) != 0) {
                float p = Axis(position, i);
                // The drag's velocity enters the spring as its starting speed, so a release past
                // the end runs on smoothly.
                SetAxis(position, i, SmoothDamp(p, p + Axis(offset, i), v, elasticity, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135,
                // one second leaves 13.5% of the speed however it is split. The clamp keeps a rate
                // above 1 from speeding the content up.
                v *= std::pow(Mathf::Clamp01(decelerationRate), dt);
                // Ends the glide, which would otherwise only shrink towards zero.
                if (std::fabs(v) < 1) v = 0;
                SetAxis(position, i, Axis(position, i) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocityValue, i, v);
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0) {
        Vector2 measured = (c->anchoredPosition() - prevPosition) / dt;
        // Blends the frame's speed in by weight dt * 10, a fifth at 0.02 seconds, so one uneven
        // frame does not decide the release speed.
        velocityValue = Vector2::Lerp(velocityValue, measured, dt * 10);
    } else if (dragging) {
        velocityValue = {};
    }
    if (!horizontal) velocityValue.x = 0;
    if (!vertical) velocityValue.y = 0;

    bool moved = !havePrev || c->anchoredPosition() != prevPosition || !(viewBounds == prevViewBounds) ||
                 !(contentBounds == prevContentBounds);
    // Stored before the listeners run, so content moved by a listener is noticed in the next
    // frame. The first pass only records and reports nothing.
    prevPosition = c->anchoredPosition();
    prevViewBounds = viewBounds;
    prevContentBounds = contentBounds;
    if (moved && havePrev) onValueChanged.Invoke(normalizedPosition());
    havePrev = true;
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 out;
    for (int i = 0; i < 2; ++i) {
        float hidden = Axis(contentBounds.size(), i) - Axis(viewBounds.size(), i);
        float value;
        // UpdateBounds() widens short content to the view's size, so hidden is about zero then and
        // must not be divided by.
        if (hidden <= 0 || Mathf::Approximately(hidden, 0))
            value = Axis(viewBounds.min, i) > Axis(contentBounds.min, i) ? 1.0f : 0.0f;
        else
            value = (Axis(viewBounds.min, i) - Axis(contentBounds.min, i)) / hidden;
        SetAxis(out, i, value);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    Vector2 position = c->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        float hidden = Axis(contentBounds.size(), i) - Axis(viewBounds.size(), i);
        // The inverse of normalizedPosition(): for a view of 0 to 100 and content 300 wide, 0.25
        // of the hidden 200 puts the content's min at -50. Values outside 0 to 1 are not limited
        // here.
        float wantMin = Axis(viewBounds.min, i) - Axis(value, i) * hidden;
        SetAxis(position, i, Axis(position, i) + wantMin - Axis(contentBounds.min, i));
    }
    SetContentAnchoredPosition(position);
    // A glide left running would carry the content away from the place just set.
    velocityValue = {};
}

} // namespace Korvane::Engine::UI
