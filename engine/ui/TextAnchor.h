// TextAnchor: where content sits inside a rectangle (text in a label, cells in a grid).
#pragma once

namespace Korvane::Engine::UI {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 0 left / 0.5 centre / 1 right.
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 upper / 0.5 middle / 1 lower (measured down from the top).
inline float VerticalFractionFromTop(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

} // namespace Korvane::Engine::UI
