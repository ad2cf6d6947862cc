// One fuzz target per file in fuzz/: each defines LLVMFuzzerTestOneInput. Built with
// CRELLUNE_FUZZ=ON (clang) it links libFuzzer; otherwise ReplayMain.cpp runs it over the files
// and folders named on its command line (the kept corpus, replayed by the tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace Korvane::Crellune::Fuzz {

// The code under test logs every bad input; the log goes nowhere while fuzzing.
inline void SilenceLog() {
    static const bool once = [] {
        Engine::SetLogSink([](Engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace Korvane::Crellune::Fuzz
