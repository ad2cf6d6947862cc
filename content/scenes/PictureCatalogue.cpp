/*
 * Turns each listed file into a template object and appends it to the manager's shapes, in list
 * order. Problems found in the list are logged and do not stop the loop.
 */
#include "content/scenes/PictureCatalogue.h"

#include <filesystem>

#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/album/PictureList.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/PageObjects.h"
#include "game/features/SoShapeScriptPart.h"

namespace Korvane::Crellune::Logic {

using namespace Korvane::Engine;

void AddCataloguePictures(ShapesManager& manager) {
    const std::string listPath = ContentPath("assets/pictures/catalogue.txt");
    const PictureList list = PictureList::Load(listPath);
    // A problem that already starts with the list's path is logged as it is; others get the path
    // in front, so the message names the file once.
    for (const std::string& problem : list.problems)
        Debug::LogError("Picture list " +
                        (problem.rfind(listPath, 0) == 0 ? problem : listPath + ": " + problem));
    int outline = SortingLayer::NameToID("Outline");
    if (outline < 0) outline = SortingLayer::Add("Outline");
    for (const std::string& file : list.files) {
        PageObjectSettings settings;
        settings.asTemplate = true;
        settings.name = std::filesystem::path(file).stem().string();
        settings.outlineSortingLayerID = outline;
        GameObject* picture = PageObjects::Load(ContentPath("assets/pictures/" + file), settings);
        // Skipped before the push below, so shapes never receives a null picture from here.
        if (!picture) continue;
        if (Transform* parts = picture->transform()->Find("Parts"))
            for (Transform* part : parts->Children())
                part->gameObject()->AddComponent<SoShapeScriptPart>();
        // Pushed only after its parts have their fill script.
        manager.shapes.push_back({true, picture});
    }
}

} // namespace Korvane::Crellune::Logic
