// The desktop "PrintImage" host in a temporary HOME: where the picture goes, that it never
// replaces a file, and that everything it refuses leaves one error line and no file behind.
#include "game/snapshot/DesktopPrintImageHost.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"

namespace Korvane::Crellune::Utility {
namespace {

using namespace Korvane::Engine;
namespace fs = std::filesystem;

// Saves Base64 PNG text through the desktop host and checks the resulting files, log lines and
// return values. Save returns the path it wrote, or an empty string on failure, while PrintImage
// is checked through the files it leaves. The fixture points HOME at a new temporary folder and
// clears the XDG variables, so the host's choice of folder depends only on what a test sets, and
// Files can list everything that was written. Environment variables, the file size limit and
// signal handlers belong to the whole process, so each change to them is undone. The name below
// has no extension, because the host adds ".png" itself.
constexpr const char* kName = "Crellune-2024-03-03_14-05-09";

// Different colours give different bytes, so the tests can tell which picture a file holds; the
// width lets one test ask for a larger picture.
std::string PngText(Color32 colour, int width = 4) {
    return Base64Encode(EncodePng(Image(width, 3, colour)));
}

// A file that cannot be opened reads as an empty string, so a missing picture shows up as a failed
// comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DesktopPrintImageHostTest : public ::testing::Test {
public:
    fs::path home;
    DesktopPrintImageHost host;
    LogCapture log;

    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/crellune-home-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        home = pattern;
        // The old values are saved before the first Set. They are copied into strings because a
        // later setenv may invalidate what getenv returned, and nullopt keeps "not set" apart from
        // "set but empty".
        for (const char* name : kVariables) {
            const char* v = std::getenv(name);
            saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
        Set("HOME", home.string());
        Set("XDG_PICTURES_DIR", std::nullopt);
        Set("XDG_CONFIG_HOME", std::nullopt);
    }
    void TearDown() override {
        // saved runs parallel to kVariables. Looping over its own size means that, if SetUp
        // stopped before saving anything, no variable is touched here.
        for (size_t i = 0; i < saved.size(); ++i)
            Set(kVariables[i], saved[i]);
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // nullopt removes the variable, which is not the same as setting it to an empty string.
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    void UserDirs(const fs::path& configDir, const std::string& text) {
        fs::create_directories(configDir);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the host reads it.
        std::ofstream(configDir / "user-dirs.dirs") << text;
    }
    // Every file below HOME, relative to it, sorted.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        // is_directory is false for a link whose target does not exist, so such a link is listed
        // as a file; the planted "-2" name relies on this.
        for (auto& e : fs::recursive_directory_iterator(home))
            if (!e.is_directory()) out.push_back(fs::relative(e.path(), home).string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DesktopPrintImageHostTest, SavesThePngInCrelluneUnderPicturesAndNeverReplacesAFile) {
    const std::string red = PngText({255, 0, 0, 255}), green = PngText({0, 255, 0, 255});
    const fs::path folder = home / "Pictures" / "Crellune";

    EXPECT_EQ(host.Save(red, kName), (folder / (std::string(kName) + ".png")).string());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Snapshot saved: " + (folder / kName).string() + ".png"));
    // A link planted on the next name is not followed: that name counts as taken.
    fs::create_symlink(home / "elsewhere.png", folder / (std::string(kName) + "-2.png"));
    // The bare name belongs to the red picture and "-2" to the link, so this save takes "-3" and
    // the PrintImage after it takes "-4".
    EXPECT_EQ(host.Save(green, kName), (folder / (std::string(kName) + "-3.png")).string());
    host.PrintImage(green, kName);

    // The unnumbered file sorts last because '-' comes before '.' in the character order.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Pictures/Crellune/Crellune-2024-03-03_14-05-09-2.png",
                                                 "Pictures/Crellune/Crellune-2024-03-03_14-05-09-3.png",
                                                 "Pictures/Crellune/Crellune-2024-03-03_14-05-09-4.png",
                                                 "Pictures/Crellune/Crellune-2024-03-03_14-05-09.png"}));
    std::vector<uint8_t> first, third;
    // The files must hold the decoded PNG bytes, so the Base64 text is decoded before comparing.
    ASSERT_TRUE(Base64Decode(red, first));
    ASSERT_TRUE(Base64Decode(green, third));
    EXPECT_EQ(ReadFile(folder / (std::string(kName) + ".png")), std::string(first.begin(), first.end()))
        << "the first picture is left as it was";
    EXPECT_EQ(ReadFile(folder / (std::string(kName) + "-3.png")), std::string(third.begin(), third.end()));
    // Writing through the link would have created its target.
    EXPECT_FALSE(fs::exists(home / "elsewhere.png"));
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(DesktopPrintImageHostTest, ThePicturesFolderComesFromXdgThenUserDirsThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdgPictures; // environment, relative to HOME when not absolute
        std::optional<std::string> configHome;  // XDG_CONFIG_HOME below HOME
        std::optional<std::string> userDirs;    // the user-dirs file's text
        std::string expected;                   // below HOME; "" for none
    };
    const std::string h = home.string();
    // The environment wins if it is absolute, then the user-dirs file, then HOME with "/Pictures".
    // "Fotos" is relative and falls through to the default, and a trailing slash is dropped, so
    // "/Fotos/" gives "/Fotos". In the last case one line has a relative path and the other lacks
    // its closing quote, so neither counts.
    const Case cases[] = {
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, "/Pictures"},
        {"environment", h + "/Fotos/", std::nullopt, std::nullopt, "/Fotos"},
        {"relative environment is ignored", "Fotos", std::nullopt, std::nullopt, "/Pictures"},
        {"environment before the file", h + "/Env", std::nullopt, "XDG_PICTURES_DIR=\"$HOME/File\"\n",
         "/Env"},
        {"file with $HOME", std::nullopt, std::nullopt,
         "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/Bilder"},
        {"file with a path and an escaped quote", std::nullopt, std::nullopt,
         "XDG_PICTURES_DIR=\"" + h + "/My \\\"Pics\\\"\"\n", "/My \"Pics\""},
        {"file in XDG_CONFIG_HOME", std::nullopt, "/cfg", "XDG_PICTURES_DIR=\"$HOME/Cfg\"\n", "/Cfg"},
        {"unusable file line", std::nullopt, std::nullopt,
         "XDG_PICTURES_DIR=\"Relative\"\nXDG_PICTURES_DIR=\"$HOME/Open\n", "/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pictures value is used exactly as the table has it, with the home path already in
        // front where wanted; only the config folder gets it added here.
        Set("XDG_PICTURES_DIR", c.xdgPictures);
        Set("XDG_CONFIG_HOME", c.configHome ? std::optional<std::string>(h + *c.configHome) : std::nullopt);
        std::error_code ec;
        // Both possible config folders are removed, so that a file from an earlier case cannot
        // answer for this one.
        fs::remove_all(home / ".config", ec);
        fs::remove_all(home / "cfg", ec);
        // substr(1) drops the leading slash, because joining a path with an absolute one would
        // discard home and give "/cfg".
        if (c.userDirs)
            UserDirs(c.configHome ? home / c.configHome->substr(1) : home / ".config", *c.userDirs);
        EXPECT_EQ(DesktopPrintImageHost::PicturesFolder(), h + c.expected);
    }
    Set("XDG_PICTURES_DIR", std::nullopt);
    Set("HOME", std::nullopt);
    EXPECT_EQ(DesktopPrintImageHost::PicturesFolder(), "") << "no HOME, no folder";
}

TEST_F(DesktopPrintImageHostTest, WhatItRefusesLeavesOneErrorLineAndNoFile) {
    struct Case {
        const char* name;
        std::string text;
        std::string imageName;
        std::function<void(DesktopPrintImageHostTest&)> setUp;
        const char* why;
    };
    const std::string png = PngText({1, 2, 3, 255});
    // The names are refused as they stand and not trimmed into something usable. Text that does
    // not decode and text that decodes to other data end in the same message.
    const Case cases[] = {
        {"a name that climbs out", png, "../../Crellune-2024-03-03_14-05-09", {}, "is not a snapshot name"},
        {"a name with an extension", png, std::string(kName) + ".png", {}, "is not a snapshot name"},
        {"not Base64", "%%%%", kName, {}, "is not a PNG in Base64"},
        {"Base64 of something else",
         Base64Encode(std::string_view("GIF89a-not-a-png")),
         kName,
         {},
         "is not a PNG in Base64"},
        {"no HOME", png, kName, [](DesktopPrintImageHostTest&) { Set("HOME", std::nullopt); },
         "HOME is not set"},
        {"the pictures folder's parent is missing", png, kName,
         [](DesktopPrintImageHostTest& t) {
             // "gone" is never created. The host makes a missing pictures folder when its parent
             // exists, as the first test shows, but does not build a longer chain.
             Set("XDG_PICTURES_DIR", (t.home / "gone" / "Pictures").string());
         },
         "of the pictures folder does not exist"},
        {"a file where the folder should be", png, kName,
         [](DesktopPrintImageHostTest& t) {
             // A plain file already has the folder's name, so the directory cannot be made.
             fs::create_directories(t.home / "Pictures");
             std::ofstream(t.home / "Pictures" / "Crellune") << "x";
         },
         "cannot make the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // What an earlier case changed is put back before the next setUp runs; the log is cleared
        // after setUp, so it holds only what Save writes.
        fs::remove_all(home / "Pictures", ec);
        Set("HOME", home.string());
        Set("XDG_PICTURES_DIR", std::nullopt);
        if (c.setUp) c.setUp(*this);
        log.Clear();
        // Listed after setUp, because the last case plants a file of its own that must not count
        // as left behind by Save.
        std::vector<std::string> before = Files();

        EXPECT_EQ(host.Save(c.text, c.imageName), "");

        // An assertion and not an expectation, since the next lines read element 0.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(c.why), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(Files(), before);
    }
}

TEST_F(DesktopPrintImageHostTest, AWriteThatFailsHalfwayRemovesItsFile) {
    // A file size limit stands in for a full disk: the write stops short with an error.
    struct sigaction ignore {
    }, previous{};
    // By default SIGXFSZ ends the process; when it is ignored, the write past the limit returns an
    // error that the host can handle.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. A PNG's 8-byte
    // signature and 25-byte header chunk already exceed 16 bytes, so the write cannot finish.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string saved_path = host.Save(PngText({9, 9, 9, 255}, 400), kName);

    // The limit is lifted before any check, because it would also apply to other files this
    // process writes, and the signal's old handling comes back only after that.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(saved_path, "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Snapshot not saved: cannot write"));
    EXPECT_EQ(Files(), std::vector<std::string>{});
    // Only the unfinished file is removed; the folder made for it stays.
    EXPECT_TRUE(fs::is_directory(home / "Pictures" / "Crellune"));
}

} // namespace
} // namespace Korvane::Crellune::Utility
