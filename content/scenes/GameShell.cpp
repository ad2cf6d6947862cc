// The drawing scene's links in the scene chain: the home button (rightmost slot of the top bar)
// and the back key lead to the album; the scene asks for its start advertisement; the manager
// factory makes the surviving managers when the app was opened straight into this scene.
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/shell/EscapeScriptEvent.h"
#include "game/shell/SceneScriptStartup.h"
#include "game/shell/UIScriptEvents.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using namespace SceneKit;

void BuildGameShell(Transform* topBar) {
    AddManagerFactory();
    GameObject* home = UIObject("HomeButton", topBar, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-56, 0}, {68, 68});
    AddImage(home, SvgSprite("assets/icons/icon-home.svg", 128, 200));
    AddButton(home, [] {
        if (UIScriptEvents* hub = FindObjectOfType<UIScriptEvents>()) hub->LoadAlbumScene();
    });

    GameObject* shell = GameObject::Create("SceneShell");
    shell->AddComponent<SceneScriptStartup>();
    shell->AddComponent<EscapeScriptEvent>()->sceneName = kAlbumSceneName;
}

} // namespace Korvane::Crellune::Logic
