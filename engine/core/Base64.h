// Base64 text of binary data (RFC 4648 standard alphabet, '=' padding, no line breaks):
// how a captured PNG is handed to a hosting web page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Korvane::Engine {

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

} // namespace Korvane::Engine
