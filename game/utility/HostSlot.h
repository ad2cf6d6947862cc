// HostSlot: where a platform-facing facility (the ads, the picture host) keeps the one
// implementation a platform or a test installed; without one, callers get the built-in fallback.
#pragma once

#include <utility>

namespace Korvane::Crellune::Utility {

template <class T> class HostSlot {
public:
    T& Get(T& fallback) const { return installed ? *installed : fallback; }
    // Not owned; null goes back to the fallback. Returns the previous one.
    T* Install(T* next) { return std::exchange(installed, next); }

private:
    T* installed = nullptr;
};

} // namespace Korvane::Crellune::Utility
