/*
 * Saves a Base64 PNG as a new file in an app folder inside the user's pictures folder. Save checks
 * the name and the data first, then finds and prepares the folder, and last tries file names until
 * one is free. The pictures folder comes from the environment, then from the user-dirs file, then
 * from the home folder. A failure is logged through Refuse and gives an empty path; success
 * returns the path written.
 */
#include "game/snapshot/DesktopPrintImageHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "game/snapshot/ImageName.h"

namespace Korvane::Crellune::Utility {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "Crellune";
constexpr int kMaxSameName = 9999;

void Refuse(const std::string& why) {
    Engine::Debug::LogError("Snapshot not saved: " + why);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool Absolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// "/a/b/../c/" -> "/a/c"
std::string Normal(const std::string& path) {
    std::string out = fs::path(path).lexically_normal().string();
    // lexically_normal keeps a trailing slash, and parent_path of "/a/c/" would then be "/a/c"
    // instead of "/a". The size test preserves the root "/".
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// XDG_PICTURES_DIR of a user-dirs file: XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path in
// quotes, with \ escaping the next character. "" when the file has no usable line.
std::string PicturesFromUserDirs(const std::string& file, const std::string& home) {
    std::ifstream in(file);
    std::string line, found;
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    // Reading stops after 1000 lines, which bounds the work on an oversized file.
    for (int lines = 0; lines < 1000 && std::getline(in, line); ++lines) {
        std::string_view l = line;
        while (!l.empty() && (l.front() == ' ' || l.front() == '\t'))
            l.remove_prefix(1);
        if (!l.starts_with(key)) continue;
        l.remove_prefix(key.size());
        std::string value;
        bool closed = false;
        for (size_t i = 0; i < l.size(); ++i) {
            if (l[i] == '\\' && i + 1 < l.size()) {
                // The escaped character is taken as it is, so \" adds a quote to the value instead
                // of ending it.
                value += l[++i];
            } else if (l[i] == '"') {
                closed = true;
                break;
            } else {
                value += l[i];
            }
        }
        // A value without its closing quote is ignored, and an earlier usable line still counts.
        if (!closed) continue;
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (!Absolute(home)) continue;
            // The first five characters are "$HOME": with home "/home/u", "$HOME/Pictures" becomes
            // "/home/u/Pictures".
            value = home + value.substr(5);
        }
        if (Absolute(value)) found = value; // the last assignment wins, as in the shell
    }
    return found;
}

bool LooksLikePng(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The strict comparison refuses data that holds the eight signature bytes and nothing more.
    return bytes.size() > sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

// Writes all bytes to a new file at `path`; EEXIST when the name is taken. Removes a partial file.
int WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // O_EXCL makes the existence check and the creation one step, so an existing file is never
    // overwritten, even if another process takes the name at the same moment.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than asked, so the loop continues from the count done so
        // far.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as EIO instead of looping
            // forever.
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so its error counts unless an earlier
    // one is already held.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) ::unlink(path.c_str());
    return error;
}

} // namespace

std::string DesktopPrintImageHost::PicturesFolder() {
    const std::string home = Env("HOME");
    if (std::string xdg = Env("XDG_PICTURES_DIR"); Absolute(xdg)) return Normal(xdg);
    std::string config = Env("XDG_CONFIG_HOME");
    // Without a usable XDG_CONFIG_HOME, the default is .config in the home folder.
    if (!Absolute(config)) config = Absolute(home) ? home + "/.config" : std::string();
    if (!config.empty())
        if (std::string fromFile = PicturesFromUserDirs(config + "/user-dirs.dirs", home); !fromFile.empty())
            return Normal(fromFile);
    if (!Absolute(home)) return {};
    return Normal(home + "/Pictures");
}

std::string DesktopPrintImageHost::Save(const std::string& base64Png, const std::string& imageName) {
    // The name becomes part of a path below, so it is checked before anything else.
    if (!IsImageName(imageName)) {
        Refuse("'" + imageName.substr(0, 64) + "' is not a snapshot name");
        return {};
    }
    std::vector<uint8_t> png;
    if (!Engine::Base64Decode(base64Png, png) || !LooksLikePng(png)) {
        Refuse(imageName + " is not a PNG in Base64");
        return {};
    }
    const std::string pictures = PicturesFolder();
    if (pictures.empty()) {
        Refuse("no pictures folder (HOME is not set)");
        return {};
    }

    std::error_code ec;
    fs::path base(pictures);
    // The pictures folder itself may be missing and is then created, but its parent must exist, so
    // a wrong setting does not produce a whole new tree.
    if (!fs::is_directory(base.parent_path(), ec)) {
        Refuse("the folder " + base.parent_path().string() + " of the pictures folder does not exist");
        return {};
    }
    fs::path folder = base / kFolderName;
    fs::create_directories(folder, ec);
    // The result is judged by whether the folder is there, so one that already existed is fine.
    if (!fs::is_directory(folder, ec)) {
        Refuse("cannot make the folder " + folder.string() + (ec ? ": " + ec.message() : std::string()));
        return {};
    }

    for (int n = 1; n <= kMaxSameName; ++n) {
        // The first try has no number: "cat.png", then "cat-2.png", "cat-3.png" and so on.
        const std::string file = imageName + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        const std::string path = (folder / file).string();
        int error = WriteNewFile(path, png);
        // Only a taken name leads to another try; other errors end the save at once.
        if (error == EEXIST) continue;
        if (error != 0) {
            Refuse("cannot write " + path + ": " + std::strerror(error));
            return {};
        }
        Engine::Debug::Log("Snapshot saved: " + path);
        return path;
    }
    Refuse("every name from " + imageName + " to -" + std::to_string(kMaxSameName) + " is taken");
    return {};
}

} // namespace Korvane::Crellune::Utility
