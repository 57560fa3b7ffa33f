#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Hand-rolled number formatting for the disassembly: a line is built from a
// handful of these, and printf-style formatting would dominate decode time.

namespace tavik::text {

inline constexpr std::string_view kLowerHexDigits = "0123456789abcdef";

// `digits` lower-case hexadecimal digits of value ("%0Nx" for values that fit).
inline void AppendHex(std::string& out, std::uint32_t value, int digits) {
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = kLowerHexDigits[value & 0xF];
        value >>= 4;
    }
    out.append(buffer, static_cast<std::size_t>(digits));
}

// Decimal, at least `minDigits` digits with leading zeros ("%0Nd", "%d").
inline void AppendDecimal(std::string& out, std::uint32_t value, int minDigits = 1) {
    char buffer[10];
    int length = 0;
    do {
        buffer[9 - length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; length < minDigits && length < 10; ++length) buffer[9 - length] = '0';
    out.append(buffer + 10 - length, static_cast<std::size_t>(length));
}

}  // namespace tavik::text
