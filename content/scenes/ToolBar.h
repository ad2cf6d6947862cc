// The drawing scene's tool bar, the left column: every tool in a grid (two fill tools, five line
// tools, the stamp and the hand), then the line thicknesses in a column below. Also the objects the
// line and stamp tools create: the stroke, paint drip and stamp templates.
//
// Line tools share the twelve colours of the fill tools (so every tool's icon follows the index
// picked in any of them); the rainbow marker has gradients of several colours instead, and the
// stamp tool its stickers.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Korvane::Engine {
class GameObject;
class Transform;
namespace UI {
class Image;
}
} // namespace Korvane::Engine

namespace Korvane::Crellune::Logic {

class Tool;
class ThicknessSize;
class UIScriptEvents;

// Reference units (the canvas scales with the screen's height).
inline constexpr float kToolBarWidth = 152;

struct ToolBarContent {
    Tool* firstTool = nullptr; // the paint bucket, current at start
    ThicknessSize* defaultThickness = nullptr;
    std::vector<Engine::Ref<Engine::UI::Image>> thicknessImages;
    Engine::GameObject* lineTemplate = nullptr;
    Engine::GameObject* stampTemplate = nullptr;
};

ToolBarContent BuildToolBar(Engine::Transform* canvas, Engine::Ref<UIScriptEvents> hub);

} // namespace Korvane::Crellune::Logic
