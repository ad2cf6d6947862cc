#include "game/features/LineFeature.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RawImage.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ThicknessSize.h"
#include "game/drawing/Tool.h"
#include "game/drawing/ToolScriptContent.h"
#include "game/features/PlacedObjects.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void LineFeature::ShowMagnifier(GameScriptManager& manager, bool shown) {
    if (UI::RawImage* output = manager.CursorZoomOutput.Get()) output->gameObject()->SetActive(shown);
}

void LineFeature::OnClickBegan(GameScriptManager& manager, const PointerSample&) {
    // A press while a stroke is still current (its release never came) leaves that one as drawn.
    currentLine.Reset();

    // Everything a stroke needs is checked before anything is made: a press that cannot draw
    // leaves no object, order or history element behind.
    Tool* tool = manager.currentTool.Get();
    DrawingContents* contents = AreaScript::Current();
    const GameObject* original = manager.lineTemplate.Get();
    if (!tool || !contents || !original) return;
    if (!original->GetComponent<LineScript>() || !original->GetComponent<LineRenderer>()) {
        Debug::LogWarning("The stroke template needs a LineScript and a line renderer; nothing is drawn");
        return;
    }
    ToolScriptContent* content = manager.currentToolContent.Get();
    const Sprite* pattern = content && content->sprite ? content->sprite.get() : nullptr;
    if (tool->repeatedTexture && (!pattern || !pattern->texture())) {
        Debug::LogWarning("Tool \"" + tool->gameObject()->name +
                          "\" draws its content's texture, but the content has none; nothing is drawn");
        return;
    }

    ShowMagnifier(manager, true);
    manager.SetCursorClickSize();

    GameObject* stroke = Instantiate(original, Vector3::zero(), Quaternion::identity());
    if (!stroke) return;
    stroke->transform()->SetParent(contents->transform(), true);
    stroke->name = "Line";
    LineScript* line = stroke->GetComponent<LineScript>();
    currentLine = line;
    lineContents = contents;
    lineRoundedEdges = tool->roundedEdges;

    lineOrder = PlacedObjects::TakeSortingOrder(*contents);
    PlacedObjects::Record(*contents, stroke->transform(), lineOrder);
    line->SetSortingOrder(lineOrder);

    if (tool->repeatedTexture) {
        auto own = Material::Create(Shader::Find("Sprites/Default"));
        line->SetMaterial(own);
        own->mainTexture = pattern->texture();
        if (LineRenderer* renderer = line->lineRenderer.Get()) renderer->numCapVertices = 0;
    } else {
        line->SetMaterial(tool->drawMaterial);
    }
    line->createPaintLines = tool->createPaintLines;
    if (content && content->applyColor) line->SetColor(content->gradientColor);
    if (const ThicknessSize* thickness = manager.currentThickness.Get()) {
        const float width = thickness->value * tool->lineThicknessFactor;
        line->SetWidth(width, width);
    }
    if (LineRenderer* renderer = line->lineRenderer.Get()) renderer->textureMode = tool->lineTextureMode;
}

void LineFeature::OnClickReleased(GameScriptManager& manager, const PointerSample&) {
    if (LineScript* line = currentLine.Get()) {
        GameObject* stroke = line->gameObject();
        DrawingContents* contents = lineContents.Get();
        const int count = line->GetPointsCount();
        const bool tap = count <= 2;
        if (tap && count > 0 && lineRoundedEdges) {
            // A dot: the round end caps around a tiny dash.
            if (LineRenderer* renderer = line->lineRenderer.Get()) {
                const Vector3 first = line->points.front();
                renderer->SetPositionCount(2);
                renderer->SetPosition(0, first);
                renderer->SetPosition(1, first - Vector3{kDotOffset, kDotOffset, 0});
            }
        } else if (tap) {
            // Nothing to keep (no points at all, or a tap of a square-ended tool): the press is
            // taken back from the picture it was made on.
            if (contents) PlacedObjects::Withdraw(*contents, stroke->transform(), lineOrder);
            Destroy(stroke);
        }
        Destroy(line);
    }
    manager.SetCursorDefaultSize();
    currentLine.Reset();
    lineContents.Reset();
    ShowMagnifier(manager, false);
}

void LineFeature::OnPointer(GameScriptManager&, const PointerSample& pointer) {
    if (LineScript* line = currentLine.Get(); line && pointer.hasWorldPoint)
        line->AddPoint(pointer.worldPoint);
}

void LineFeature::OnPointerLost(GameScriptManager& manager) {
    if (!currentLine) return;
    // The stroke stays as drawn, without its release: it is simply no longer being drawn.
    currentLine.Reset();
    lineContents.Reset();
    ShowMagnifier(manager, false);
}

} // namespace Korvane::Crellune::Logic
