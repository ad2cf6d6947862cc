/*
 * Maps between world units and target pixels for an axis-aligned view, and keeps the list of
 * enabled cameras. The conversions build on WorldView, which centres the view on the transform and
 * takes its width from aspect; the screen ones also use pixelRect, the viewport in whole pixels.
 * OnEnable and OnDisable maintain the registry that main and allCameras read, and a serial taken
 * at construction settles ties.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/RenderInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Korvane::Engine {

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> list;
    return list;
}
} // namespace

Camera::Camera() : serial(detail::NextDrawSerial()) {}

// A copy takes a serial of its own and starts unregistered, so it joins the registry only through
// its own OnEnable.
Camera::Camera(const Camera& other)
    : Behaviour(other), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      depth(other.depth), cullingMask(other.cullingMask), clearFlags(other.clearFlags),
      backgroundColor(other.backgroundColor), targetTexture(other.targetTexture), rect(other.rect),
      scissorRect(other.scissorRect), pictureCache(other.pictureCache), pictureSource(other.pictureSource),
      aspectOverride(other.aspectOverride), serial(detail::NextDrawSerial()) {}

Camera::~Camera() {
    Unregister();
}

void Camera::OnEnable() {
    if (registered) return;
    Registry().push_back(this);
    registered = true;
}

void Camera::OnDisable() {
    Unregister();
}

// Reached from both OnDisable and the destructor; the flag makes the second call harmless, and no
// destroyed camera stays in the list.
void Camera::Unregister() {
    if (!registered) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registered = false;
}

int Camera::TargetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::TargetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

namespace {
// A normalised rectangle in target pixels, clamped to the target, rounded to whole pixels.
Rect ToPixels(const Rect& r, int width, int height) {
    float tw = float(std::max(0, width)), th = float(std::max(0, height));
    auto clamp01 = [](float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; };
    // The edges are rounded, not the size, so neighbouring viewports meet without gap or overlap:
    // halves of a target 101 wide share the edge at 51 and get 51 and 50 pixels. Values that are
    // not finite count as 0.
    float x0 = std::round(clamp01(r.x) * tw), y0 = std::round(clamp01(r.y) * th);
    float x1 = std::round(clamp01(r.x + r.width) * tw), y1 = std::round(clamp01(r.y + r.height) * th);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

Rect Camera::pixelRect() const {
    return ToPixels(rect, TargetWidth(), TargetHeight());
}

Rect Camera::drawnPixelRect() const {
    const Rect view = pixelRect(), cut = ToPixels(scissorRect, TargetWidth(), TargetHeight());
    const float x0 = std::max(view.x, cut.x), y0 = std::max(view.y, cut.y);
    const float x1 = std::min(view.xMax(), cut.xMax()), y1 = std::min(view.yMax(), cut.yMax());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

float Camera::aspect() const {
    if (aspectOverride > 0 && std::isfinite(aspectOverride)) return aspectOverride;
    Rect pr = pixelRect();
    return pr.height > 0 ? pr.width / pr.height : 1.0f;
}

namespace {
// Keeps the view size positive for the divisions that follow: a negative size counts by its
// magnitude, and one near zero or not finite becomes 1e-4.
float SafeSize(float s) {
    return std::isfinite(s) && std::fabs(s) > 1e-4f ? std::fabs(s) : 1e-4f;
}
} // namespace

// A viewport 1000 pixels high with orthographicSize 5 shows 10 units, which gives 100 pixels per
// unit.
float Camera::PixelsPerUnit() const {
    return std::max(1.0f, pixelRect().height) / (2.0f * SafeSize(orthographicSize));
}

Rect Camera::WorldView() const {
    Vector3 p = transform() ? transform()->position() : Vector3{};
    // At the origin, size 5 and aspect 1.6 give halfW = 8, so the view starts at (-8, -5) and
    // measures 16 by 10.
    float halfH = SafeSize(orthographicSize), halfW = halfH * aspect();
    return {p.x - halfW, p.y - halfH, 2 * halfW, 2 * halfH};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    Rect pr = pixelRect();
    Rect view = WorldView();
    // An empty viewport counts as one pixel, which avoids dividing by zero. In a viewport 1600
    // wide starting at 0, with a view from -8 to 8, x = 400 maps to -4.
    float w = std::max(1.0f, pr.width), h = std::max(1.0f, pr.height);
    float cz = transform() ? transform()->position().z : 0.0f;
    return {view.x + (s.x - pr.x) / w * view.width, view.y + (s.y - pr.y) / h * view.height, cz + s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    Rect pr = pixelRect();
    Rect view = WorldView();
    float cz = transform() ? transform()->position().z : 0.0f;
    return {pr.x + (p.x - view.x) / view.width * pr.width, pr.y + (p.y - view.y) / view.height * pr.height,
            p.z - cz};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Rect view = WorldView();
    float cz = transform() ? transform()->position().z : 0.0f;
    return {view.x + v.x * view.width, view.y + v.y * view.height, cz + v.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Rect view = WorldView();
    float cz = transform() ? transform()->position().z : 0.0f;
    return {(p.x - view.x) / view.width, (p.y - view.y) / view.height, p.z - cz};
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The registry is in order of enabling, which can differ from creation, so the whole list is
    // searched for the lowest serial.
    for (Camera* c : Registry())
        if (c->CompareTag("MainCamera") && (!best || c->serial < best->serial)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, so the registry keeps its order and callers may enable or disable cameras
    // while going through the result.
    std::vector<Camera*> out = Registry();
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->serial < b->serial;
    });
    return out;
}

} // namespace Korvane::Engine
