// The logo scene: the app's mark and name on a warm page for a moment (LogoScript, 1.5 s), then
// the album. While the logo shows, the picture catalogue is read, after the first frame is on
// screen, so the album opens without that wait.
#include "content/scenes/SceneKit.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/album/ShapesManager.h"
#include "game/shell/LogoScript.h"
#include "game/shell/SceneScriptStartup.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;
using namespace SceneKit;

namespace {

// Reads the catalogue once the logo has been drawn.
class CataloguePreload final : public Behaviour {
    KORVANE_COMPONENT(CataloguePreload)
public:
    void Start() override { StartCoroutine(AfterFirstFrame()); }

private:
    static Routine AfterFirstFrame() {
        co_await WaitForEndOfFrame();
        if (!ShapesManager::instance) BuildCatalogue();
    }
};

} // namespace

void BuildLogoScene() {
    DefineLayers();
    AddManagerFactory();
    Camera* camera = MakeCamera({1.0f, 0.969f, 0.910f, 1});
    Transform* ui = MakeCanvas("Canvas", camera, "UI", 0);

    GameObject* mark = UIObject("Logo", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {340, 340});
    AddImage(mark, SvgSprite("assets/logo.svg", 512))->raycastTarget = false;
    GameObject* name =
        UIObject("AppName", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -170}, {800, 110});
    AddText(name, "Crellune", 92, kInk);
    AddShadow(name, 3, 0.25f);

    GameObject* logic = GameObject::Create("LogoScript");
    auto* logo = logic->AddComponent<LogoScript>();
    logo->sleepTime = 1.5f;
    logo->nextSceneName = kAlbumSceneName;
    logic->AddComponent<SceneScriptStartup>();
    logic->AddComponent<CataloguePreload>();
}

} // namespace Korvane::Crellune::Logic
