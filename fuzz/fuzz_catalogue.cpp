// The picture catalogue file: any text gives a list, never a crash. Every name kept is a plain
// ".svg" file name listed once.
#include <cstdlib>
#include <set>

#include "fuzz/FuzzTarget.h"
#include "game/album/PictureList.h"

using namespace Korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Crellune::Fuzz::SilenceLog();
    Crellune::Logic::PictureList list = Crellune::Logic::PictureList::Parse(Crellune::Fuzz::Text(data, size));
    std::set<std::string> seen;
    for (const std::string& f : list.files) {
        if (f.size() < 5 || f.compare(f.size() - 4, 4, ".svg") != 0) std::abort();
        if (f.find('/') != std::string::npos || !seen.insert(f).second) std::abort();
    }
    return 0;
}
