// PreRender: objects that settle what they show right before the frame is drawn, after every
// LateUpdate and before the systems' Render (step 5 in Runtime.h) — e.g. choosing a raster
// size from where the cameras now put them, which is known only once every Update has moved them.
//
// A listener registers while it needs the call (typically from OnEnable to OnDisable) and must
// remove itself before it dies. Listeners run in the order they registered; one that is removed
// during the pass (by another listener) is not called.
#pragma once

namespace Korvane::Engine {

class PreRenderListener {
public:
    virtual void OnPreRender() = 0;

protected:
    ~PreRenderListener() = default;
};

namespace PreRender {
void Add(PreRenderListener* listener);
void Remove(PreRenderListener* listener);
// Calls every listener once (the Runtime does, each frame).
void Run();
} // namespace PreRender

} // namespace Korvane::Engine
