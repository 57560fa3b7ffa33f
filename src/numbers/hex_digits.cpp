/*
 * Formats 32-bit values as hex text in either case through one shared digit builder.
 */
#include "numbers/hex_digits.h"

#include <string_view>

namespace tavik {

namespace {

std::string Digits(std::uint32_t value, int width, std::string_view digits) {
    std::string text;
    // Digits are taken from the low nibble up; the do-while makes 0 give "0", and 0x1F at width 4
    // is padded to "001F".
    do {
        text.insert(text.begin(), digits[value & 0x0F]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

std::string HexDigits(std::uint32_t value, int width) {
    return Digits(value, width, "0123456789ABCDEF");
}

std::string LowerHexDigits(std::uint32_t value, int width) {
    return Digits(value, width, "0123456789abcdef");
}

}  // namespace tavik
