/*
 * Formats a calendar time as fixed-width text behind the shared prefix, and tests strings against
 * that layout. ImageNameNow goes through ImageName, so both share one format. IsImageName keeps
 * its own pattern, which must change together with the format string.
 */
#include "game/snapshot/ImageName.h"

#include <cstdio>

namespace Korvane::Crellune::Utility {

std::string ImageName(const std::tm& t) {
    // Fields outside their range still give digits only, so the result always passes IsImageName.
    auto field = [](int value, int lo, int hi) { return value < lo ? lo : value > hi ? hi : value; };
    // The stamp takes 19 characters and a terminator; clamping the year to four digits keeps that
    // length fixed.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", field(t.tm_year + 1900, 0, 9999),
                  field(t.tm_mon + 1, 1, 12), field(t.tm_mday, 1, 31), field(t.tm_hour, 0, 23),
                  field(t.tm_min, 0, 59), field(t.tm_sec, 0, 60));
    return std::string(kImageNamePrefix) + text;
}

std::string ImageNameNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return ImageName(local);
}

bool IsImageName(std::string_view name) {
    constexpr std::string_view shape = "dddd-dd-dd_dd-dd-dd";
    // The exact length is tested first, so stamp[i] below stays in range.
    if (name.size() != kImageNamePrefix.size() + shape.size() || !name.starts_with(kImageNamePrefix))
        return false;
    std::string_view stamp = name.substr(kImageNamePrefix.size());
    for (size_t i = 0; i < shape.size(); ++i) {
        const char c = stamp[i];
        if (shape[i] == 'd' ? (c < '0' || c > '9') : c != shape[i]) return false;
    }
    return true;
}

} // namespace Korvane::Crellune::Utility
