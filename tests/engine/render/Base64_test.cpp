#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Korvane::Engine;

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) EXPECT_EQ(Base64Encode(std::string_view(plain)), encoded) << plain;
}

TEST(Base64, UsesTheStandardAlphabetForHighBytes) {
    std::vector<uint8_t> bytes = {0xfb, 0xff, 0xbf, 0x00, 0x10, 0x83};
    EXPECT_EQ(Base64Encode(bytes), "+/+/ABCD");
}

TEST(Base64, DecodeReversesEncodeForEveryTailLength) {
    for (size_t n = 0; n < 12; ++n) {
        std::vector<uint8_t> bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(0xf7 * (i + 1));
        std::vector<uint8_t> back = {42};
        ASSERT_TRUE(Base64Decode(Base64Encode(bytes), back)) << n;
        EXPECT_EQ(back, bytes) << n;
    }
}

TEST(Base64, DecodeRefusesWhatTheEncoderNeverWrites) {
    const char* broken[] = {
        "Zg=",        // not a multiple of four
        "Zg",         // padding missing
        "Zh==",       // stray bits after the last byte
        "Zm9=",       // stray bits with one '='
        "Zm9v\nYmFy", // line break
        "Zm 9v",      // space
        "=Zm9",       // padding first
        "Zm=v",       // padding inside
        "Zm9v====",   // a group of padding only
        "A===",       // three '='
        "Zm9-",       // URL-safe alphabet
    };
    for (const char* text : broken) {
        std::vector<uint8_t> out = {1, 2};
        EXPECT_FALSE(Base64Decode(text, out)) << text;
        EXPECT_TRUE(out.empty()) << text;
    }
}
