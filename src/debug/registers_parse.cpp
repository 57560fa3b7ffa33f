/*
 * Reads a register field's text as a 32-bit hexadecimal value.
 */
#include "debug/registers_parse.h"

namespace tavik {

namespace {

std::optional<std::uint32_t> HexDigit(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> ParseRegisterText(std::string_view text) {
    if (text.size() > kRegisterTextLimit) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        // A change mark or digits in groups read as the plain value: "* 1234 5678" gives
        // 0x12345678.
        if (c == ' ' || c == '*') continue;
        const auto digit = HexDigit(c);
        if (!digit) return std::nullopt;
        // Each digit shifts the value up four bits, so past eight digits the high ones fall off:
        // "123456789" reads as 0x23456789.
        value = value << 4 | *digit;
    }
    return value;
}

}  // namespace tavik
