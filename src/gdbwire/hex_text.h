#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// The remote protocol's hex: bytes as two lower-case digits each.
std::string BytesToHex(std::span<const std::uint8_t> bytes);
// Null when `text` has an odd length or a character that is no hex digit.
std::optional<std::vector<std::uint8_t>> HexToBytes(std::string_view text);

// A 32-bit register as the target holds it in memory: little-endian bytes.
std::string LittleWordHex(std::uint32_t value);
std::optional<std::uint32_t> ParseLittleWordHex(std::string_view eightDigits);

// A plain big-endian hex number (addresses, lengths, register numbers) of up
// to 8 digits; null when empty, too long or not hex.
std::optional<std::uint32_t> ParseHexNumber(std::string_view text);
std::string HexNumber(std::uint32_t value);  // lower case, no leading zeros

}  // namespace tavik
