#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "numbers/hex_address.h"
#include "protocol/memory_regions.h"

namespace tavik {

struct ParsedNumber {
    std::int32_t value = 0;
    ParseStatus status = ParseStatus::Empty;
};
// "5567", "-788", "134H", "-78h", "+7": decimal, or hexadecimal with a
// trailing H; wraps modulo 2^32.
ParsedNumber ParseSignedNumber(const std::string& text);

// The Search Options range: both texts through ParseHexAddress, the start
// rounded down and the end up to 256-byte blocks inside main RAM. Empty when
// the input is refused.
struct SearchRange {
    PsxAddress start;
    PsxAddress end;
};
std::optional<SearchRange> ReadSearchRange(const std::string& startText,
                                           const std::string& endText);

// The Restrict Search / change amount input.
enum class BoundsError { None, InputError, RangeContradiction };
struct Bounds {
    std::int32_t lo = 0;
    std::int32_t hi = 0;
};
// Without an upper limit Hi is Lo (and the Max text becomes the Min text).
BoundsError ReadBounds(const std::string& minText, std::string& maxText, bool upperLimit,
                       Bounds& bounds);

}  // namespace tavik
