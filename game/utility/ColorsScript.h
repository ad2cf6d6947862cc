// ColorsScript: five named colours shared by the UI. `redColor` is an orange red (255, 95, 64),
// not pure red.
#pragma once

#include "engine/core/Math.h"

namespace Korvane::Crellune::Utility {

class ColorsScript {
public:
    ColorsScript() = delete;

    static inline const Engine::Color greenColor = Engine::Color::green();
    static inline const Engine::Color whiteColor = Engine::Color::white();
    static inline const Engine::Color yellowColor = Engine::Color::yellow();
    static inline const Engine::Color redColor{255.0f / 255.0f, 95.0f / 255.0f, 64.0f / 255.0f, 255.0f / 255.0f};
    static inline const Engine::Color cyanColor{0.0f / 255.0f, 255.0f / 255.0f, 255.0f / 255.0f, 255.0f / 255.0f};
};

} // namespace Korvane::Crellune::Utility
