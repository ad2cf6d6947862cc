// Base64 text of binary data (RFC 4648 standard alphabet, '=' padding, no line breaks):
// how a captured PNG is handed to a hosting web page, and read back by the desktop host.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Engine {

std::string Base64Encode(std::span<const uint8_t> bytes);
std::string Base64Encode(std::string_view bytes);

// Strict: only text Base64Encode could have written decodes (no line breaks or spaces, padding
// exactly where it belongs, no stray bits in the last character). False and `out` empty otherwise.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

} // namespace Korvane::Engine
