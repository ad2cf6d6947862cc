// What the log says when content is broken: the drawing scene built from a copy of the content
// folder with one file spoilt (or no folder at all). Each broken file is named once, however many
// tools or colours use it; a missing folder is said first, in one line, and the scene still opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/null/OffscreenDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/album/ShapesManager.h"
#include "game/drawing/DrawingContents.h"
#include "game/drawing/GameScriptManager.h"
#include "game/drawing/ShapesCanvas.h"
#include "tests/e2e/HeadlessApp.h"

namespace Korvane::Crellune::Logic {
namespace {

using namespace Korvane::Engine;
namespace fs = std::filesystem;

int LinesNaming(const LogCapture& log, const std::string& file) {
    int n = 0;
    for (const auto& line : log.Lines())
        n += line.text.find(file) != std::string::npos;
    return n;
}

// Opens the drawing scene with CRELLUNE_CONTENT_DIR pointing at `root`, logging into `log`.
void OpenGameScene(const fs::path& root, LogCapture& log) {
    setenv("CRELLUNE_CONTENT_DIR", root.c_str(), 1);
    HeadlessApp app;
    ASSERT_TRUE(app.device);
    app.ResetSingletons();
    app.Boot();
    log.Clear(); // what the systems said about the machine is not the content's
    app.Open(kGameSceneName, 3);
    EXPECT_TRUE(FindObjectOfType<GameScriptManager>()) << "the scene opens anyway";
    app.Shutdown();
    unsetenv("CRELLUNE_CONTENT_DIR");
}

class ContentLogTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() / ("crellune-content-log-" + std::to_string(::getpid()));
    int copies = 0;
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // A copy of the real content with `file` (below assets/) replaced by bytes that are no SVG or WAV.
    fs::path ContentWithBroken(const std::string& file) {
        fs::path root = dir / ("content-" + std::to_string(++copies)); // assets are cached per root
        fs::create_directories(root);
        fs::copy(fs::path(CRELLUNE_SOURCE_DIR) / "content" / "assets", root / "assets",
                 fs::copy_options::recursive);
        std::ofstream(root / "assets" / file, std::ios::binary | std::ios::trunc)
            << "not what it claims to be";
        return root;
    }
};

TEST_F(ContentLogTest, EachBrokenFileIsNamedOnce) {
    // The bucket icon and its tint mask are drawn once per colour; the sound is used by two tools.
    for (const std::string file :
         {"icons/icon-fill-bucket.svg", "icons/icon-fill-brush-tint.svg", "sounds/fill.wav"}) {
        SCOPED_TRACE(file);
        LogCapture log;
        OpenGameScene(ContentWithBroken(file), log);
        EXPECT_EQ(LinesNaming(log, fs::path(file).filename().string()), 1);
    }
}

TEST_F(ContentLogTest, AMissingContentFolderIsSaidFirstAndNoFileTwice) {
    LogCapture log;
    OpenGameScene(dir / "no-such-folder", log);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("Content folder"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(LinesNaming(log, "Content folder"), 1);
    std::set<std::string> seen;
    for (const auto& line : log.Lines())
        EXPECT_TRUE(seen.insert(line.text).second) << "said twice: " << line.text;
    EXPECT_EQ(LinesNaming(log, "icon-fill-bucket.svg"), 1);
    EXPECT_EQ(LinesNaming(log, "fill.wav"), 1);
}

} // namespace
} // namespace Korvane::Crellune::Logic
