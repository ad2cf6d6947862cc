// AudioScriptSources: the object holding the app's shared audio sources (the album's page and
// click sounds). The first one created survives every scene change; later copies remove
// themselves at once.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class AudioScriptSources final : public Engine::Behaviour {
    KORVANE_COMPONENT(AudioScriptSources)
public:
    static inline Engine::Ref<AudioScriptSources> audioSourcesInstance;

    void Awake() override;
};

} // namespace Korvane::Crellune::Logic
