#include "engine/render/RenderSystem.h"

#include <SDL.h>

namespace Korvane::Engine {

namespace {
RenderSystem* currentSystem = nullptr;
}

struct RenderSystem::Impl {};

RenderSystem::RenderSystem(GraphicsDevice* d) : device(d), impl(std::make_unique<Impl>()) { currentSystem = this; }

RenderSystem::~RenderSystem() {
    if (currentSystem == this) currentSystem = nullptr;
}

RenderSystem* RenderSystem::Current() { return currentSystem; }

void RenderSystem::InvalidateAll() {}

void RenderSystem::Render() { stats = {}; }

Image RenderSystem::CaptureScreen() { return {}; }

Image RenderSystem::ReadRenderTexture(const RenderTexture&) { return {}; }

} // namespace Korvane::Engine
