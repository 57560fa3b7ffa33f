// Numbers written as hexadecimal text.
#include <gtest/gtest.h>

#include "numbers/hex_digits.h"

namespace tavik {
namespace {

// Width is a minimum. Shorter values are padded with zeros, and longer ones keep every digit, e.g.
// 0x12345 at width 4 gives 12345. Widths 0 and 1 still give one digit, so zero prints as "0".
TEST(HexDigits, PadsToTheWidthAndKeepsEveryDigit) {
    struct Case {
        std::uint32_t value;
        int width;
        const char* upper;
        const char* lower;
    };
    constexpr Case kCases[] = {
        {0, 1, "0", "0"},
        {0, 8, "00000000", "00000000"},
        {0xAB, 2, "AB", "ab"},
        {0x1F, 4, "001F", "001f"},
        {0x8001104C, 8, "8001104C", "8001104c"},
        {0xFFFFFFFF, 8, "FFFFFFFF", "ffffffff"},
        {0xFFFFFFFF, 1, "FFFFFFFF", "ffffffff"},
        {0x1FF, 2, "1FF", "1ff"},  // too wide for its width: nothing is cut off
        {0x12345, 4, "12345", "12345"},
        {0x5, 0, "5", "5"},
        {0x5, 10, "0000000005", "0000000005"},
    };
    for (const Case& c : kCases) {
        // Puts the value in hex and the width in decimal into the trace, so a failure names its
        // case.
        SCOPED_TRACE(testing::Message() << std::hex << c.value << " in " << std::dec << c.width);
        EXPECT_EQ(HexDigits(c.value, c.width), c.upper);
        EXPECT_EQ(LowerHexDigits(c.value, c.width), c.lower);
    }
}

// The named forms pad to 2, 4 and 8 digits. HexUnpadded adds no zeros but still writes "0" for
// zero.
TEST(HexDigits, NamedWidths) {
    EXPECT_EQ(Hex2Digits(0x7), "07");
    EXPECT_EQ(Hex4Digits(0xBEEF), "BEEF");
    EXPECT_EQ(Hex8Digits(0x80011050), "80011050");
    EXPECT_EQ(HexUnpadded(0x310), "310");
    EXPECT_EQ(HexUnpadded(0), "0");
}

}  // namespace
}  // namespace tavik
