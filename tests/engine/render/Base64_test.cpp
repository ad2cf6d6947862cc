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
