// Internal to the render module: hooks between textures, renderers and the render system.
#pragma once

#include <cstdint>

namespace Korvane::Engine::detail {

// Called with a texture's id when it is destroyed, so the device copy can be freed.
using TextureReleaseHook = void (*)(uint64_t textureId, void* user);
void SetTextureReleaseHook(TextureReleaseHook hook, void* user);

// Shared by renderers, cameras and draw sources: creation order for stable ties.
uint64_t NextDrawSerial();

} // namespace Korvane::Engine::detail
