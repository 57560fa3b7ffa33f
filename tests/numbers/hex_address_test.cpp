// The one reader of typed hexadecimal addresses.
#include <gtest/gtest.h>

#include "numbers/hex_address.h"

namespace tavik {
namespace {

TEST(HexAddress, ReadsTypedAddresses) {
    struct Case {
        const char* text;
        std::uint32_t value;
        ParseStatus status;
    };
    constexpr Case kCases[] = {
        {"", 0, ParseStatus::Empty},
        {"1F2a", 0x1F2A, ParseStatus::Ok},
        {"*80*10", 0x8010, ParseStatus::Ok},
        {"8001*0000", 0x80010000, ParseStatus::Ok},
        {"FFFFFFFF", 0xFFFFFFFF, ParseStatus::Ok},  // an address like any other
        {"*", 0, ParseStatus::Ok},
        {"123456789", 0x23456789, ParseStatus::Ok},  // digits before the last eight fall off
        {"12G", 0, ParseStatus::Invalid},
        {"0x10", 0, ParseStatus::Invalid},
        {" 10", 0, ParseStatus::Invalid},
        {"0000000000000000000000000000001", 1, ParseStatus::Ok},        // 31 characters
        {"00000000000000000000000000000001", 0, ParseStatus::Invalid},  // 32
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const ParsedAddress parsed = ParseHexAddress(c.text);
        EXPECT_EQ(parsed.value, c.value);
        EXPECT_EQ(parsed.status, c.status);
    }
}

}  // namespace
}  // namespace tavik
