// The tool's hexadecimal arguments: exactly what is typed, or refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tool/cli_hex.h"

namespace tavik::tool {
namespace {

TEST(ToolHex, ReadsOneToEightDigitsAfterAnOptional0x) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"1f", 0x1Fu},
        {"80010000", 0x80010000u},
        {"FFFFFFFF", 0xFFFFFFFFu},
        {"00000001", 1u},  // eight digits, leading zeros kept
        {"0x310", 0x310u},
        {"0X310", 0x310u},
        {"0xffffffff", 0xFFFFFFFFu},
        {"0x0", 0u},
        {"0", 0u},  // a lone 0 is a digit, not the start of a prefix
        {"00", 0u},
        {"", std::nullopt},
        {"0x", std::nullopt},  // a prefix with no digits
        {"x10", std::nullopt},
        {"0x0x10", std::nullopt},     // one prefix only
        {"100000000", std::nullopt},  // nine digits: nothing falls off the front
        {"0x100000000", std::nullopt},
        {"000000000", std::nullopt},  // nine digits even when they are zeros
        {"8001*0000", std::nullopt},  // '*' belongs to the windows' typed fields
        {"*", std::nullopt},
        {"12G4", std::nullopt},
        {" 10", std::nullopt},
        {"10 ", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        EXPECT_EQ(ParseHex(c.text), c.value);
    }
}

}  // namespace
}  // namespace tavik::tool
