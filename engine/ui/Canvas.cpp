/*
 * Places, lays out and draws root canvases. Enabled canvases sit in a shared registry, from which
 * ActiveRootCanvases picks the roots. ForceUpdateCanvases lays them out for the frame and
 * BeginPass does so again for a render pass; CollectDrawItems then gathers the graphics once per
 * pass and draws them for whichever view asks. Placement, coordinate conversion and draw space all
 * rest on eventCamera and IsOverlay, so losing a camera changes them together.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicDraw.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"

namespace Korvane::Engine::UI {

namespace {
// Entries are Ref handles that can go null while still listed, so code reading the list prunes or
// tests them first.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}
void Unregister(Canvas* c) {
    auto& r = Registry();
    std::erase_if(r, [c](const Ref<Canvas>& e) { return !e || e.Get() == c; });
}
} // namespace

void Canvas::OnEnable() {
    // Removing first keeps a canvas from being listed twice. It also moves the canvas to the end,
    // so registry order follows enabling.
    Unregister(this);
    Registry().emplace_back(this);
    EnableDrawing();
}
void Canvas::OnDisable() {
    Unregister(this);
    DisableDrawing();
}
void Canvas::OnDestroy() {
    Unregister(this);
    DisableDrawing();
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<Canvas*> out;
    auto& r = Registry();
    std::erase_if(r, [](const Ref<Canvas>& e) { return !e; });
    for (auto& ref : r) {
        Canvas* c = ref.Get();
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // Registry order changes when a canvas is enabled again, so the result is ordered by
    // DrawSerial instead.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->DrawSerial() < b->DrawSerial(); });
    return out;
}

std::string Canvas::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID);
}

void Canvas::SetSortingLayerName(const std::string& layerName) {
    int id = SortingLayer::NameToID(layerName);
    if (id < 0) {
        Log(LogLevel::Warning, "Canvas: unknown sorting layer \"" + layerName + "\"");
        return;
    }
    sortingLayerID = id;
}

DrawSpace Canvas::drawSpace() const {
    // Tested first because a camera canvas without a live camera counts as an overlay; the Camera
    // result below therefore implies a live camera.
    if (IsOverlay()) return DrawSpace::Overlay;
    return renderMode == RenderMode::WorldSpace ? DrawSpace::World : DrawSpace::Camera;
}

int Canvas::drawLayer() const {
    return gameObject() ? gameObject()->layer.value() : 0;
}

void Canvas::UpdateLayout() {
    // The root's own size has to be settled first, since the rectangles below are laid out within
    // it.
    UpdateRootPlacement();
    LayoutRebuilder::UpdateTree(transform(), false);
}

void Canvas::BeginPass(uint64_t pass) {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    // Behaviours may have changed the layout since the event pass.
    UpdateLayout();
    layoutPass = pass;
}

void Canvas::CollectDrawItems(DrawContext& context) {
    if (!isActiveAndEnabled() || !isRootCanvas()) return;
    // In pass 7, the first call collects and sets itemsPass to 7, and later calls for other
    // cameras reuse passItems. Pass 0 never reuses them. The items hold raw Graphic pointers, so
    // graphics must stay alive until the pass has finished drawing.
    if (context.Pass() == 0 || context.Pass() != itemsPass) {
        // Outside a render pass, or enabled after its start, the layout is not done yet.
        if (context.Pass() == 0 || context.Pass() != layoutPass) UpdateLayout();
        passItems.clear();
        CollectCanvasItems(this, passItems);
        itemsPass = context.Pass();
    }
    const std::vector<CanvasItem>& items = passItems;
    if (items.empty()) return;
    Transform* root = transform();
    Vector2 o = context.WorldToTarget(root->TransformPoint({0, 0, 0}));
    // Measured as the length of one canvas unit in the target, so it includes canvas scale and
    // view zoom: origin at (100, 50) and unit point at (102, 50) give 2.
    float pixelsPerUnit = (context.WorldToTarget(root->TransformPoint({1, 0, 0})) - o).Magnitude();
    GraphicDraw draw(context, pixelsPerUnit, sortingLayerID, sortingOrder);

    for (const CanvasItem& item : items) {
        Graphic* g = item.graphic;
        if (!g->rectTransform()) continue;
        Rect clip;
        if (item.clipped) {
            const Rect& c = item.clip;
            Vector2 a = context.WorldToTarget(root->TransformPoint({c.xMin(), c.yMin(), 0}));
            Vector2 b = context.WorldToTarget(root->TransformPoint({c.xMax(), c.yMax(), 0}));
            // The target may flip an axis, so the corners are put in order again: (10, 80) and
            // (60, 20) become x 10, y 20, width 50, height 60.
            clip = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        }
        draw.Begin(*g, item, clip);
        // Shadows go first so that they end up beneath the graphic. Each enabled one costs a full
        // extra Draw: two shadows mean three draws.
        for (auto& ref : g->rectTransform()->parts().shadows) {
            Shadow* s = ref.Get();
            if (!s || !s->enabled()) continue;
            draw.SetShadow(s->effectDistance, s->effectColor, s->useGraphicAlpha);
            g->Draw(draw);
        }
        draw.ClearShadow();
        g->Draw(draw);
    }
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : ActiveRootCanvases())
        if (c->IsAlive()) c->UpdateLayout();
}

RectTransform* Canvas::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    Transform* t = transform();
    // A disabled ancestor canvas does not count, so switching off an outer canvas turns the one
    // below it into a root.
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Keeps climbing after a match, so the outermost enabled canvas wins: with A above B above C,
    // C yields A, or B while A is disabled.
    for (Transform* p = transform() ? transform()->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    Camera* cam = worldCamera.Get();
    // Tests renderMode directly: IsOverlay calls this method for camera canvases, so asking it
    // here would recurse without end.
    if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (!CanvasCamera::IsLive(cam)) cam = nullptr;
    // Just world canvases fall back to the main camera; a camera canvas gets null and is then
    // treated as an overlay.
    if (renderMode == RenderMode::WorldSpace && !cam) {
        cam = CanvasCamera::Main();
        if (!CanvasCamera::IsLive(cam)) cam = nullptr;
    }
    return cam;
}

bool Canvas::IsOverlay() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return true;
    return renderMode == RenderMode::ScreenSpaceCamera && eventCamera() == nullptr;
}

float Canvas::scaleFactor() const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    auto* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    Vector2 pixels{float(Screen::width()), float(Screen::height())};
    if (Camera* cam = eventCamera()) {
        CanvasCamera::View v = CanvasCamera::Describe(cam);
        // A camera reporting an empty target leaves the screen size in use. UpdateRootPlacement
        // picks its pixels the same way, and the two must agree or the canvas would not fill its
        // view.
        if (v.pixelWidth > 0 && v.pixelHeight > 0) pixels = {v.pixelWidth, v.pixelHeight};
    }
    return scaler->ComputeScaleFactor(pixels);
}

bool Canvas::ScreenToWorld(Vector2 screen, Vector3& world) const {
    if (IsOverlay()) {
        world = {screen.x, screen.y, 0};
        return true;
    }
    Camera* cam = eventCamera();
    if (!cam) return false;
    float planeZ = transform() ? transform()->position().z : 0.0f;
    world = CanvasCamera::ScreenToWorld(cam, screen, planeZ);
    return true;
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    if (IsOverlay()) return {world.x, world.y};
    Camera* cam = eventCamera();
    // There is no failure result here, unlike ScreenToWorld: a world canvas without a camera gets
    // x and y back unchanged.
    if (!cam) return {world.x, world.y};
    return CanvasCamera::WorldToScreen(cam, world);
}

void Canvas::UpdateRootPlacement() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    if (!rt || !t) return;

    Vector2 pixels{float(Screen::width()), float(Screen::height())};
    Camera* cam = eventCamera();
    CanvasCamera::View view;
    if (cam) {
        view = CanvasCamera::Describe(cam);
        if (view.pixelWidth > 0 && view.pixelHeight > 0) pixels = {view.pixelWidth, view.pixelHeight};
    }
    // An empty target keeps the previous placement and avoids dividing by a zero height below.
    if (pixels.x <= 0 || pixels.y <= 0) return;
    float s = scaleFactor();

    Vector3 position{pixels.x * 0.5f, pixels.y * 0.5f, 0};
    Quaternion rotation; // cameras draw axis-aligned views
    float worldPerUnit = s;
    if (cam) {
        // The view is twice orthographicSize high. With size 5, 1000 pixels and s = 2, a pixel is
        // 0.01 world units and a canvas unit 0.02; the canvas is then 500 units high and covers
        // exactly 10.
        float unitsPerPixel = 2 * view.orthographicSize / pixels.y;
        worldPerUnit = s * unitsPerPixel;
        position = view.position + Vector3{0, 0, planeDistance};
    }

    // The position computed above is the centre of the view, so the pivot has to be the centre of
    // the rectangle.
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(pixels / s);

    Vector3 scale{worldPerUnit, worldPerUnit, worldPerUnit};
    if (Transform* parent = t->parent()) {
        Vector3 ps = parent->lossyScale();
        // Cancels the parent's scale so that the world scale comes out as computed: 2 under a
        // parent of 0.5 becomes 4 locally. A zero parent axis is left undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        scale = {div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)};
        if (t->position() != position) t->SetPosition(position);
        if (!(t->rotation() == rotation)) t->SetRotation(rotation);
    } else {
        if (t->localPosition != position) t->localPosition = position;
        if (!(t->localRotation == rotation)) t->localRotation = rotation;
    }
    if (t->localScale != scale) t->localScale = scale;
}

} // namespace Korvane::Engine::UI
