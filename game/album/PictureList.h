// PictureList: the picture catalogue as authored — a text file naming the pictures' SVG files,
// one per line, in album order. Blank lines and lines starting with '#' are ignored, spaces around
// a name are trimmed. A name must be a plain file name ending in ".svg" (no folders); a bad name
// or a name listed twice is left out and named in `problems` (the caller logs), the rest stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Crellune::Logic {

struct PictureList {
    std::vector<std::string> files;
    std::vector<std::string> problems;

    static PictureList Parse(std::string_view text);
    // A file that cannot be read gives no pictures and one problem naming it.
    static PictureList Load(const std::string& path);
};

} // namespace Korvane::Crellune::Logic
