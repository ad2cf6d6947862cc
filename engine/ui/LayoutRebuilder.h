// LayoutRebuilder: the UI's layout pass over a tree: every RectTransform re-placed against its
// parent, then, parents before children, content size fitters and grid layouts redone where
// something changed. The UI runs it for every canvas before pointer events and before drawing;
// ForceRebuildLayoutImmediate runs it now (forced) for one subtree, so code can read positions
// right after changing a grid.
#pragma once

namespace Korvane::Engine {
class Transform;
}

namespace Korvane::Engine::UI {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    // The grid on this object is redone in the next pass even if nothing seems to have changed.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Engine: one pass over the active objects of a subtree.
    static void UpdateTree(Transform* root, bool force);
};

} // namespace Korvane::Engine::UI
