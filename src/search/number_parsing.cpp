/*
 * Turns the text of the search dialogs into numbers: signed decimal or H-suffixed hexadecimal
 * values, a hex address range widened to whole 256-byte blocks of main RAM, and lo/hi bounds whose
 * Max text mirrors Min when no upper limit is used.
 */
#include "search/number_parsing.h"

namespace tavik {

namespace {

int DigitValue(char c, unsigned base) {
    if (base == 10) return c >= '0' && c <= '9' ? c - '0' : -1;
    return HexDigitValue(c);
}

}  // namespace

ParsedNumber ParseSignedNumber(const std::string& text) {
    if (text.empty()) return {0, ParseStatus::Empty};
    if (text.size() > kMaxNumberText) return {0, ParseStatus::Invalid};
    std::string digits = text;
    unsigned base = 10;
    // The H suffix is removed before the sign is looked at, so "-78h" reads as a sign followed by
    // the digits "78" in base 16.
    if (digits.back() == 'H' || digits.back() == 'h') {
        digits.pop_back();
        base = 16;
    }
    bool negative = false;
    std::size_t at = 0;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        at = 1;
    }
    std::uint32_t value = 0;
    for (; at < digits.size(); ++at) {
        const int digit = DigitValue(digits[at], base);
        if (digit < 0) return {0, ParseStatus::Invalid};
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    // Negation in unsigned arithmetic: "-78h" gives 0x78 = 120, then 0u - 120 = 0xFFFFFF88, which
    // the cast returns as -120.
    if (negative) value = 0u - value;
    return {static_cast<std::int32_t>(value), ParseStatus::Ok};
}

std::optional<SearchRange> ReadSearchRange(const std::string& startText,
                                           const std::string& endText) {
    const ParsedAddress start = ParseHexAddress(startText);
    const ParsedAddress end = ParseHexAddress(endText);
    if (start.status == ParseStatus::Invalid || end.status == ParseStatus::Invalid)
        return std::nullopt;
    // Start rounds down and end rounds up to a 256-byte block, with the top bit cleared:
    // 0x80012345 gives s = 0x12300 as a start and e = 0x123FF as an end. The top bit is set again
    // on return. Only Invalid texts are refused here.
    const std::uint32_t s = start.value & 0x7FFFFF00;
    const std::uint32_t e = (end.value & 0x7FFFFF00) | 0xFF;
    if (!(s < e && e < kMainRamSize)) return std::nullopt;
    return SearchRange{s | 0x80000000, e | 0x80000000};
}

BoundsError ReadBounds(const std::string& minText, std::string& maxText, bool upperLimit,
                       Bounds& bounds) {
    const ParsedNumber min = ParseSignedNumber(minText);
    if (min.status == ParseStatus::Invalid) return BoundsError::InputError;
    if (!upperLimit) {
        maxText = minText;
        bounds = {min.value, min.value};
        return BoundsError::None;
    }
    const ParsedNumber max = ParseSignedNumber(maxText);
    if (max.status == ParseStatus::Invalid) return BoundsError::InputError;
    if (max.value < min.value) return BoundsError::RangeContradiction;
    bounds = {min.value, max.value};
    return BoundsError::None;
}

}  // namespace tavik
