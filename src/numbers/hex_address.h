#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavik {

enum class ParseStatus { Ok, Empty, Invalid };

// Texts this long or longer are input errors (the fields are 32 characters).
inline constexpr std::size_t kMaxNumberText = 31;

struct ParsedAddress {
    std::uint32_t value = 0;
    ParseStatus status = ParseStatus::Empty;
};

// The one reader of typed hexadecimal addresses, in every window: "*" is
// skipped (so 8001*0000 reads as 80010000), hex digits are shifted in and
// digits before the last eight fall off, anything else is invalid.
ParsedAddress ParseHexAddress(const std::string& text);

// Value of a hexadecimal digit, or -1.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace tavik
