// The authored picture list as the app reads it from a content folder: what is listed loads in
// order; a listed file that is a directory, missing or broken is one error line naming it, and
// the rest of the catalogue still loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/scenes/PictureCatalogue.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/album/ShapesManager.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;
namespace fs = std::filesystem;

TEST(PictureCatalogue, ListedPicturesLoadInOrderAndABadOneIsOneErrorLine) {
    const fs::path source = fs::path(CRELLUNE_SOURCE_DIR) / "content/assets/pictures";
    const fs::path root = fs::temp_directory_path() / ("crellune-content-" + std::to_string(::getpid()));
    const fs::path pictures = root / "assets/pictures";
    fs::remove_all(root);
    fs::create_directories(pictures);
    fs::copy_file(source / "house.svg", pictures / "house.svg");
    fs::copy_file(source / "cat.svg", pictures / "cat.svg");
    fs::create_directories(pictures / "fish.svg"); // a folder where a picture should be
    std::ofstream(pictures / "broken.svg") << "<svg";
    std::ofstream(pictures / "catalogue.txt") << "cat.svg\nfish.svg\nmissing.svg\nbroken.svg\nhouse.svg\n";

    const char* before = std::getenv("CRELLUNE_CONTENT_DIR");
    const std::string saved = before ? before : "";
    setenv("CRELLUNE_CONTENT_DIR", root.c_str(), 1);
    {
        ScriptedInput input;
        Runtime engine{&input};
        ShapesManager* manager = GameObject::Create("ShapesManager")->AddComponent<ShapesManager>();
        LogCapture log;
        AddCataloguePictures(*manager);
        ASSERT_EQ(manager->Count(), 2);
        EXPECT_EQ(manager->shapes[0].gameTemplate->name, "cat");
        EXPECT_EQ(manager->shapes[1].gameTemplate->name, "house");
        ASSERT_EQ(log.Lines().size(), 3u);
        for (const char* bad : {"fish.svg", "missing.svg", "broken.svg"}) {
            const std::string path = (pictures / bad).string();
            EXPECT_EQ(log.Count(LogLevel::Error, "\"" + path + "\""), 1) << bad;
        }
    }
    if (before)
        setenv("CRELLUNE_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("CRELLUNE_CONTENT_DIR");
    fs::remove_all(root);
}

} // namespace
} // namespace Korvane::Crellune::Logic
