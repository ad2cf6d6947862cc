/*
 * Fills in a missing picture number from the object's name at start; a number that is already set
 * is left alone.
 */
#include "game/album/OstrelTableShape.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Crellune::Logic {

void OstrelTableShape::Start() {
    if (ID != -1) return;
    const std::string& objectName = gameObject()->name;
    // The second piece of the name split at "-": "Shape-12" -> 12.
    const size_t first = objectName.find('-');
    if (first != std::string::npos) {
        // The piece ends at the next hyphen or at the end of the name, so "Shape-12-b" also gives
        // 12.
        const size_t second = objectName.find('-', first + 1);
        const char* begin = objectName.data() + first + 1;
        const char* end = objectName.data() + (second == std::string::npos ? objectName.size() : second);
        int value = 0;
        const auto [stop, error] = std::from_chars(begin, end, value);
        // The whole piece must parse: "12a" stops early, "Shape--5" has an empty piece, and a
        // number too big for int reports an error.
        if (begin != end && error == std::errc() && stop == end) {
            ID = value;
            return;
        }
    }
    Engine::Debug::LogError("Album item \"" + objectName + "\" has no picture number in its name (expected Shape-<number>)");
}

} // namespace Korvane::Crellune::Logic
