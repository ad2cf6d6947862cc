// The colour parser: any text gives a colour, never a crash. A text that fails gives
// transparent black, and only four numbers separated by commas can give anything else.
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "game/utility/CommonScript.h"

using namespace Korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Crellune::Fuzz::SilenceLog();
    std::string_view text = Crellune::Fuzz::Text(data, size);
    Engine::Color c = Crellune::Utility::CommonScript::StringRGBAToColor(text);
    size_t commas = 0;
    for (char ch : text)
        commas += ch == ',';
    if (commas < 3 && (c.r != 0 || c.g != 0 || c.b != 0 || c.a != 0)) std::abort();
    return 0;
}
