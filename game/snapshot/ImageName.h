// ImageName: the name a snapshot is handed over with, "Crellune-" and the local time of the
// capture as yyyy-MM-dd_HH-mm-ss (24-hour clock, every field zero-padded, no extension), and the
// check a host makes before it uses a name it was given for anything (a file name, say).
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace Korvane::Crellune::Utility {

inline constexpr std::string_view kImageNamePrefix = "Crellune-";

// The name for a capture at `localTime` (fields as std::localtime gives them).
std::string ImageName(const std::tm& localTime);
// The name for a capture now.
std::string ImageNameNow();
// True only for the prefix followed by digits in exactly the yyyy-MM-dd_HH-mm-ss shape.
bool IsImageName(std::string_view name);

} // namespace Korvane::Crellune::Utility
