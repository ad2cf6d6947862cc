// DesktopPrintImageHost: the desktop's "PrintImage". Each snapshot becomes <name>.png in a
// Crellune folder inside the user's pictures folder: the only file the app ever writes.
//
// The pictures folder: $XDG_PICTURES_DIR when it is an absolute path; else XDG_PICTURES_DIR in the
// user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/.config/user-dirs.dirs), written as
// "$HOME/..." or an absolute path; else $HOME/Pictures. The pictures folder and its Crellune folder
// are made when missing (the pictures folder's parent must exist).
//
// An existing file is never replaced: the name takes -2, -3, ... until it is free, and the file is
// created only if nothing has that name (no race with another writer, no symlink followed).
// Refused with one error line, the app going on and nothing left behind: a name that is not the
// app's own (IsImageName), text that is not Base64 of a PNG, no pictures folder (no absolute HOME),
// a folder that cannot be made or written, a failed write (its partial file is removed).
#pragma once

#include <string>

#include "game/snapshot/PrintImageHost.h"

namespace Korvane::Crellune::Utility {

class DesktopPrintImageHost final : public PrintImageHost {
public:
    void PrintImage(const std::string& base64Png, const std::string& imageName) override {
        Save(base64Png, imageName);
    }

    // The path written (also logged at information level), or "" after logging why not.
    std::string Save(const std::string& base64Png, const std::string& imageName);

    // The pictures folder as above, from the environment now; "" when there is none.
    static std::string PicturesFolder();
};

} // namespace Korvane::Crellune::Utility
