// Tool: a tool button of the drawing scene. It says which feature a press on the drawing area
// drives (ToolFeature) and how strokes, contents and the cursor look with it. The button also
// carries a UI image (its icon) and an animator whose bool "RunScale" shows the selection.
//
// `contents` are authored as content templates (objects with a ToolScriptContent); the game
// manager replaces them at start-up with the content buttons it builds under the contents
// container. Content names are unique within one tool: a content is found again by its name.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/drawing/DrawingTypes.h"

namespace Korvane::Crellune::Logic {

enum class ToolFeature { Line = 0, Fill = 1, Stamp = 2, Hand = 3 };

class Tool final : public Engine::Behaviour {
    KORVANE_COMPONENT(Tool)
public:
    using ToolFeature = Logic::ToolFeature;

    ToolFeature feature = ToolFeature::Line;
    // The icon is the cursor picture; content choices never change the icon or the cursor.
    bool useAsCursor = false;
    // The button itself carries the ToolScriptContent that becomes current when it is chosen.
    bool useAsToolContent = false;
    bool createPaintLines = false;
    bool roundedEdges = true;
    bool enableContentsShadow = true;
    bool repeatedTexture = false;
    MaterialAsset drawMaterial;
    float lineThicknessFactor = 1.0f;
    Engine::LineTextureMode lineTextureMode{}; // the line renderer's first mode unless authored
    bool showContents = false; // carried with the tool; nothing reads it
    Engine::Vector2 sliderContentsCellSize{90, 115};
    Engine::Vector2 sliderContentsSpacing{0, 10};
    int selectedContentIndex = 0;
    float contentRotation = 135;
    float cursorRotation = 50;
    std::vector<Engine::Ref<Engine::Transform>> contents;
    AudioClipAsset audioClip;

    void EnableSelection();
    void DisableSelection();

    // The sprite of the tool's own UI image (its icon); empty without an image.
    SpriteAsset GetIconSprite() const;
    void SetIconSprite(const SpriteAsset& sprite);
};

} // namespace Korvane::Crellune::Logic
