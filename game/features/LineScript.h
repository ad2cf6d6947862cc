// LineScript: the stroke being drawn, on the stroke object next to its line renderer and UI
// rectangle. It keeps the accepted pointer positions (`points`: a new one at least
// `offsetBetweenPoints` from the last, the first two always, z = `pointZPosition`) and shows them
// smoothed (Bezier fit with tangent scale 0.3, adaptive sampling) or as they are. Smoothing is
// incremental: a new point refits only the last curves and only the changed tail is written to
// the renderer, bit-identical to smoothing the whole stroke again.
//
// Tools with paint lines get a drip (PaintScriptLine, from `paintLineTemplate`) at the newest point
// at most every 0.15 s of game time, with random drop, widths and speed from Engine::Random.
//
// Nothing runs per frame; the line feature configures the stroke, hands it points and removes this
// behaviour when the stroke is finished.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/drawing/DrawingTypes.h"
#include "game/features/IncrementalBezier.h"

namespace Korvane::Crellune::Logic {

class GameScriptManager;

class LineScript final : public Engine::Behaviour {
    KORVANE_COMPONENT(LineScript)
  public:
    MaterialAsset material;
    // The stroke's colours; the renderer's own until SetColor.
    Engine::Gradient color;
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    // Drips are made from it; none without it.
    Engine::Ref<Engine::GameObject> paintLineTemplate;
    float startWidth = 0.2f;
    float endWidth = 0.2f;
    float offsetBetweenPoints = 0.05f;
    float pointZPosition = 0;
    int sortingOrder = 0;
    bool useBezier = true;
    bool createPaintLines = false;
    std::vector<Engine::Vector3> points;

    // Initialisation when the stroke object is created.
    void Awake() override;
    void Init();

    void AddPoint(const Engine::Vector3& point);
    void SetMaterial(const MaterialAsset& newMaterial);
    void SetWidth(float newStartWidth, float newEndWidth);
    void SetColor(const Engine::Gradient& newColor);
    void SetSortingOrder(int newSortingOrder);
    int GetPointsCount() const { return static_cast<int>(points.size()); }
    // Shows the smoothed curve of `points`.
    void BezierInterpolate();
    void RunMaterialAnimation() {}

  private:
    void CreatePaintLine(const Engine::Vector3& position);

    float previousTime = 0;
    IncrementalBezier smoother;
    // Shared by every stroke; read for the current tool's end caps.
    static inline Engine::Ref<GameScriptManager> gameManager;
};

} // namespace Korvane::Crellune::Logic
