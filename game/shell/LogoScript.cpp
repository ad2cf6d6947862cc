/*
 * Opens the next scene when the timed "LoadScene" message arrives; for other message names it
 * returns false.
 */
#include "game/shell/LogoScript.h"

#include "engine/scene/SceneManager.h"

namespace Korvane::Crellune::Logic {

bool LogoScript::OnMessage(const std::string& name, const std::any&) {
    if (name != "LoadScene") return false;
    LoadScene();
    return true;
}

void LogoScript::LoadScene() {
    if (nextSceneName.empty()) return;
    Engine::SceneManager::LoadScene(nextSceneName);
}

} // namespace Korvane::Crellune::Logic
