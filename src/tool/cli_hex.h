#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavik::tool {

// Hexadecimal numbers on the command line (addresses, counts, words, the port
// base). A leading "0x" or "0X" is accepted and dropped; what is left must be
// 1 to 8 hex digits, read by the windows' reader ParseHexAddress. The windows
// let extra leading digits fall off and skip '*' in a typed field; a script's
// argument means exactly what it says, so those are refused here instead.
std::optional<std::uint32_t> ParseHex(const std::string& text);

}  // namespace tavik::tool
