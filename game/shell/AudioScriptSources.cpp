/*
 * Keeps one audio object across scene loads: the first Awake claims the class-wide handle, and a
 * later copy destroys its own object.
 */
#include "game/shell/AudioScriptSources.h"

#include "engine/scene/World.h"

namespace Korvane::Crellune::Logic {

void AudioScriptSources::Awake() {
    if (!audioSourcesInstance) {
        audioSourcesInstance = this;
        Engine::DontDestroyOnLoad(gameObject());
        return;
    }
    if (audioSourcesInstance.Get() != this) Engine::DestroyImmediate(gameObject());
}

} // namespace Korvane::Crellune::Logic
