/*
 * Turns catalogue text into an ordered list of distinct file names plus a problem line for each
 * rejected entry; Load reads the file and hands its text to Parse.
 */
#include "game/album/PictureList.h"

#include <algorithm>

#include "engine/render/SvgDocument.h"

namespace Korvane::Crellune::Logic {

PictureList PictureList::Parse(std::string_view text) {
    PictureList list;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The text advances before any `continue` below, which is what ends the loop; a last line
        // without a newline leaves it empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines count too, so reported numbers match the file.
        ++lineNumber;
        const char* space = " \t\r\f\v";
        const size_t first = line.find_first_not_of(space);
        if (first == std::string_view::npos) continue;
        line = line.substr(first, line.find_last_not_of(space) - first + 1);
        if (line.front() == '#') continue;
        const std::string name(line);
        const std::string where = "line " + std::to_string(lineNumber) + ": \"" + name + "\" ";
        // The match is case-sensitive, and a bare ".svg" fails because a name needs more than four
        // characters.
        const bool svg = name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
        if (!svg || name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos ||
            name.front() == '.') {
            list.problems.push_back(where + "is not the name of an .svg file in the pictures folder");
            continue;
        }
        // A linear search keeps the first occurrence and its place in album order.
        if (std::find(list.files.begin(), list.files.end(), name) != list.files.end()) {
            list.problems.push_back(where + "is listed already");
            continue;
        }
        list.files.push_back(name);
    }
    return list;
}

PictureList PictureList::Load(const std::string& path) {
    std::string text, problem;
    if (!Engine::ReadFileBytes(path, text, &problem)) {
        PictureList list;
        list.problems.push_back(problem);
        return list;
    }
    return Parse(text);
}

} // namespace Korvane::Crellune::Logic
