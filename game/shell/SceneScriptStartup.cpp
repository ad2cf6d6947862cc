/*
 * Asks the ads facility for an interstitial, but only while the album or the drawing scene is
 * active.
 */
#include "game/shell/SceneScriptStartup.h"

#include "engine/scene/SceneManager.h"
#include "game/ads/AdsFacility.h"

namespace Korvane::Crellune::Logic {

void SceneScriptStartup::ShowAd() {
    const std::string scene = Engine::SceneManager::GetActiveSceneName();
    if (scene == "Album" || scene == "Game") Utility::AdsFacility::Instance().ShowInterstitial();
}

} // namespace Korvane::Crellune::Logic
