// Internal to the render module: hooks between textures, renderers and the render system.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace Korvane::Engine::detail {

// Change tracking between renderers and the render systems. A renderer logs itself (once until
// every reader has seen it) when something it draws changed: a field, its positions, its or an
// ancestor's transform, its object's layer, being enabled or disabled, being destroyed. Each
// render system reads the log from its own cursor once a frame. Changes to what renderers share
// (materials, textures, the sorting layers) only bump SharedVersion(): a reader that sees it move
// visits every renderer again. Nothing is logged while there is no reader.
struct LoggedRenderer {
    uint64_t serial = 0;
    Ref<Renderer> renderer; // empty once destroyed
};

class RenderLog {
  public:
    static int AddReader();
    static void RemoveReader(int reader);
    // What was logged since this reader's last read; moves its cursor past it.
    static void Read(int reader, std::vector<LoggedRenderer>& out);
    static void Log(Renderer& renderer, uint64_t& loggedAt);
    static void SharedChanged();
    static uint64_t SharedVersion();
};

// Called with a texture's id when it is destroyed, so device copies can be freed (one listener
// per render system).
using TextureReleaseHook = void (*)(uint64_t textureId, void* user);
void AddTextureReleaseListener(TextureReleaseHook hook, void* user);
void RemoveTextureReleaseListener(void* user);

// Shared by renderers, cameras and draw sources: creation order for stable ties.
uint64_t NextDrawSerial();

} // namespace Korvane::Engine::detail
