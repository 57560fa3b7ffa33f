/*
 * Reads typed hexadecimal addresses into a 32-bit value with a parse status.
 */
#include "numbers/hex_address.h"

namespace tavik {

ParsedAddress ParseHexAddress(const std::string& text) {
    if (text.empty()) return {0, ParseStatus::Empty};
    if (text.size() > kMaxNumberText) return {0, ParseStatus::Invalid};
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c == '*') continue;
        const int digit = HexDigitValue(c);
        if (digit < 0) return {0, ParseStatus::Invalid};
        // Multiplying by 16 wraps modulo 2^32, so "123456789" reads as 23456789; "***" is Ok with
        // 0, not Empty.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return {value, ParseStatus::Ok};
}

}  // namespace tavik
