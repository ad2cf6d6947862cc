/*
 * Answers the back key in one of two ways: with an exit question, or with a scene load run as a
 * coroutine.
 */
#include "game/shell/EscapeScriptEvent.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/shell/ConfirmScriptDialog.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void EscapeScriptEvent::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnEscapeClick();
}

void EscapeScriptEvent::OnEscapeClick() {
    if (!leaveTheApplication) {
        StartCoroutine(LoadSceneAsync());
        return;
    }
    GameObject* dialog = GameObject::Find("ExitConfirmDialog");
    // A missing dialog object and an object without the dialog component both end here with
    // nothing shown.
    if (auto* confirm = dialog ? dialog->GetComponent<ConfirmScriptDialog>() : nullptr) confirm->Show();
}

Routine EscapeScriptEvent::LoadSceneAsync() {
    if (sceneName.empty()) co_return;
    SceneManager::LoadScene(sceneName);
    co_await NextFrame();
}

} // namespace Korvane::Crellune::Logic
