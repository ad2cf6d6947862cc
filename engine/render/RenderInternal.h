// Internal to the render module: hooks between textures, renderers and the render system.
#pragma once

#include <cstdint>

namespace Korvane::Engine::detail {

// Called with a texture's id when it is destroyed, so device copies can be freed (one listener
// per render system).
using TextureReleaseHook = void (*)(uint64_t textureId, void* user);
void AddTextureReleaseListener(TextureReleaseHook hook, void* user);
void RemoveTextureReleaseListener(void* user);

// Shared by renderers, cameras and draw sources: creation order for stable ties.
uint64_t NextDrawSerial();

} // namespace Korvane::Engine::detail
