// SceneScriptStartup: carried by each content scene; when the scene starts it asks for the
// scene-start advertisement (ShowAd: an interstitial in "Album" and "Game", nothing elsewhere).
#pragma once

#include "engine/scene/Component.h"

namespace Korvane::Crellune::Logic {

class SceneScriptStartup final : public Engine::Behaviour {
    KORVANE_COMPONENT(SceneScriptStartup)
public:
    void Start() override { ShowAd(); }
    void ShowAd();
};

} // namespace Korvane::Crellune::Logic
