/*
 * Converts bytes to Base64 text and back, handling three bytes as four characters of six bits each
 * through one 24-bit value. Encoding pads the last group with '='. Decoding is strict: padding is
 * accepted only at the very end, whitespace is rejected, and a failure leaves the output empty.
 */
#include "engine/core/Base64.h"

namespace Korvane::Engine {

namespace {
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0..63 for an alphabet character, -1 for anything else ('=' included).
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The first byte is highest: "Man" becomes 0x4D616E and is written as "TWFu".
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits: "M" alone becomes 0x4D0000 and is written as "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16 | (rest == 2 ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64Encode(std::string_view bytes) {
    return Base64Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return false;
    size_t padding = 0;
    // Text that is not empty has at least four characters here, so looking at the last two is in
    // range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t letters = last ? 4 - padding : 4;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padding adds zero bits to keep the shifts equal; a '=' anywhere else gets -1 from
            // Sextet and fails.
            int s = k < letters ? Sextet(text[i + k]) : 0;
            if (s < 0) {
                out.clear();
                return false;
            }
            v = v << 6 | uint32_t(s);
        }
        // The bits after the last whole byte must be zero, as the encoder writes them.
        if ((letters == 2 && (v & 0xffff)) || (letters == 3 && (v & 0xff))) {
            // "TQ==" passes, but "TR==" gives 0x4D1000, whose leftover bits are not zero.
            out.clear();
            return false;
        }
        out.push_back(uint8_t(v >> 16));
        if (letters >= 3) out.push_back(uint8_t(v >> 8));
        if (letters == 4) out.push_back(uint8_t(v));
    }
    return true;
}

} // namespace Korvane::Engine
