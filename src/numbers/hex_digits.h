#pragma once

#include <cstdint>
#include <string>

namespace tavik {

// Hexadecimal text of a number, zero-padded to at least `width` digits. The
// width is a minimum: a number that needs more digits keeps them all (0x1FF in
// two digits is "1FF"), so a value is never shown cut short. Upper case is
// what the windows, files and the tool show; lower case is the GDB wire's.
std::string HexDigits(std::uint32_t value, int width);
std::string LowerHexDigits(std::uint32_t value, int width);

inline std::string Hex2Digits(std::uint32_t value) { return HexDigits(value, 2); }
inline std::string Hex4Digits(std::uint32_t value) { return HexDigits(value, 4); }
inline std::string Hex8Digits(std::uint32_t value) { return HexDigits(value, 8); }
// No leading zeros: 0 is "0".
inline std::string HexUnpadded(std::uint32_t value) { return HexDigits(value, 1); }

}  // namespace tavik
