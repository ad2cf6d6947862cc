/*
 * Turns pointer positions into what the stroke's line renderer shows and drops paint drips along
 * the way. AddPoint filters a position, stores it, may spawn a drip, then either writes the raw
 * point to the renderer or has BezierInterpolate feed the smoother and write only the changed
 * tail. The setters put each value both on the renderer and in a field, because CreatePaintLine
 * later reads the fields. Init looks up the renderer and empties the stroke, so it has to run
 * before points are added.
 */
#include "game/features/LineScript.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/Tool.h"
#include "game/features/PaintScriptLine.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

namespace {
// Drips: at most one per this many seconds of game time.
constexpr float kPaintLineInterval = 0.15f;
} // namespace

// The manager reference is static, so the scene search runs only while it is empty. Setting the
// drip clock here keeps the first drip at least one interval away from this call.
void LineScript::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<GameScriptManager>();
    previousTime = Time::time();
    Init();
}

void LineScript::Init() {
    if (!material) material = Material::Create(Shader::Find("Sprites/Default"));
    points.clear();
    smoother.Clear();
    lineRenderer = GetComponent<LineRenderer>();
    if (auto* rect = GetComponent<UI::RectTransform>()) rect->SetAnchoredPosition3D(Vector3::zero());
    if (LineRenderer* renderer = lineRenderer.Get()) {
        renderer->material = material;
        renderer->startWidth = startWidth;
        renderer->endWidth = endWidth;
        // Until a content gives its colours, drips take the stroke's own.
        color = renderer->colorGradient;
    }
}

void LineScript::AddPoint(const Vector3& point) {
    LineRenderer* renderer = lineRenderer.Get();
    if (!renderer) return;
    const Vector3 candidate{point.x, point.y, pointZPosition};
    // The candidate already carries the stroke's z, so pointer depth does not count in the
    // distance. With the default spacing of 0.05, a move from x 1.00 to 1.03 is skipped and one to
    // 1.06 is kept.
    if (points.size() >= 2 && Vector3::Distance(candidate, points.back()) < offsetBetweenPoints) return;
    points.push_back(candidate);

    // Reached only for accepted points, so a pointer held still makes no drips once two points are
    // stored.
    if (createPaintLines && Time::time() - previousTime >= kPaintLineInterval) {
        previousTime = Time::time();
        CreatePaintLine(candidate);
    }

    if (useBezier) {
        BezierInterpolate();
    } else {
        // The count grows first so that the index written next exists.
        renderer->SetPositionCount(GetPointsCount());
        renderer->SetPosition(GetPointsCount() - 1, candidate);
    }
}

void LineScript::BezierInterpolate() {
    LineRenderer* renderer = lineRenderer.Get();
    // The smoother follows `points` one point at a time (AddPoint only ever appends); a list of
    // any other length, or with another last point, starts it again from the first point.
    const std::vector<Vector3>& fed = smoother.SourcePoints();
    // With 4 points fed and 5 in `points`, the fourth being equal in both, this is a plain append.
    // Equal lengths with equal last points mean nothing is new, and the tail written at the end is
    // then empty.
    const bool oneMore = fed.size() + 1 == points.size() && (fed.empty() || fed.back() == points[fed.size() - 1]);
    const bool same = fed.size() == points.size() && (fed.empty() || fed.back() == points.back());
    if (oneMore) {
        smoother.AddPoint(points.back());
    } else if (!same) {
        smoother.Clear();
        for (const Vector3& p : points) smoother.AddPoint(p);
        // The whole curve is written here, so the change mark is taken and dropped; the next
        // append then reports only its own tail.
        smoother.TakeFirstChanged();
        if (renderer) renderer->SetPositions(smoother.Points());
        return;
    }
    const std::size_t first = smoother.TakeFirstChanged();
    if (!renderer) return;
    const std::vector<Vector3>& drawn = smoother.Points();
    renderer->SetPositions(static_cast<int>(first),
                           std::span<const Vector3>(drawn.data() + first, drawn.size() - first));
}

void LineScript::SetMaterial(const MaterialAsset& newMaterial) {
    material = newMaterial;
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->material = newMaterial;
}

void LineScript::SetWidth(float newStartWidth, float newEndWidth) {
    if (LineRenderer* renderer = lineRenderer.Get()) {
        renderer->startWidth = newStartWidth;
        renderer->endWidth = newEndWidth;
    }
    startWidth = newStartWidth;
    endWidth = newEndWidth;
}

void LineScript::SetColor(const Gradient& newColor) {
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->colorGradient = newColor;
    color = newColor;
}

void LineScript::SetSortingOrder(int newSortingOrder) {
    if (LineRenderer* renderer = lineRenderer.Get()) renderer->sortingOrder = newSortingOrder;
    sortingOrder = newSortingOrder;
}

void LineScript::CreatePaintLine(const Vector3& position) {
    const GameObject* original = paintLineTemplate.Get();
    if (!original) return;
    // A template that could not animate would leave a half-made drip behind: make none.
    const auto* model = original->GetComponent<PaintScriptLine>();
    // Either renderer is enough, because PaintScriptLine::Awake fills an empty reference from its
    // own object.
    if (!model || (!model->lineRenderer && !original->GetComponent<LineRenderer>())) return;

    GameObject* drip = Instantiate(original, Vector3::zero(), Quaternion::identity());
    if (!drip) return;
    drip->name = "PaintLine";
    drip->transform()->SetParent(transform(), true);
    if (auto* rect = drip->GetComponent<UI::RectTransform>()) rect->SetAnchoredPosition3D(Vector3::zero());
    PaintScriptLine* paint = drip->GetComponent<PaintScriptLine>();
    LineRenderer* renderer = paint ? paint->GetLineRenderer() : nullptr;
    if (!renderer) {
        Destroy(drip);
        return;
    }
    // The drip takes the stroke's look as it is now. The setters reach only the stroke's own
    // renderer, so drips already made do not follow later changes.
    renderer->material = material;
    renderer->colorGradient = color;
    renderer->sortingOrder = sortingOrder;
    const GameScriptManager* manager = gameManager.Get();
    const Tool* tool = manager ? manager->currentTool.Get() : nullptr;
    if (tool && !tool->roundedEdges) renderer->numCapVertices = 0;

    const float drop = Random::Range(0.2f, 1.3f);
    // Both widths scale with the stroke: a start width of 0.2 gives a drip of 0.04 to 0.14 easing
    // to 0.02 to 0.08. The ranges overlap, so a drip may also widen.
    const float width = Random::Range(0.2f * startWidth, 0.7f * startWidth);
    const float targetWidth = Random::Range(0.1f * startWidth, 0.4f * startWidth);
    const float speed = Random::Range(0.1f, 6.0f);
    paint->SetWidthDetails(width, targetWidth);
    paint->SetWidthLerpSpeed(speed);
    paint->SetMoveLerpSpeed(speed);
    paint->SetPointsDetails(position, position - Vector3{0, drop, 0});
    // Begin copies the points and widths to the renderer, so it comes after the setters.
    paint->Begin();
}

} // namespace Korvane::Crellune::Logic
