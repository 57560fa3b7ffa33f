/*
 * Turns a command-line hex argument into a 32-bit value: an optional 0x or 0X prefix is dropped,
 * and empty, overlong or non-digit text is refused before the shared address reader ever sees it.
 */
#include "tool/cli_hex.h"

#include <algorithm>
#include <string_view>

#include "numbers/hex_address.h"

namespace tavik::tool {

namespace {
constexpr std::size_t kMaxDigits = 8;
}  // namespace

std::optional<std::uint32_t> ParseHex(const std::string& text) {
    std::string_view digits = text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
    // Every remaining character must be a hex digit, so any character the reader might tolerate is
    // refused here.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return HexDigitValue(c) >= 0; }))
        return std::nullopt;
    const ParsedAddress parsed = ParseHexAddress(std::string(digits));
    if (parsed.status != ParseStatus::Ok) return std::nullopt;
    return parsed.value;
}

}  // namespace tavik::tool
