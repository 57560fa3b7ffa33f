#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik {

// The longest text a register field may hold.
inline constexpr std::size_t kRegisterTextLimit = 31;

// A register field's text as a value: hexadecimal digits in either case shift
// in four bits at a time (kept in 32 bits), spaces and "*" are skipped, so a
// change mark or digits typed in groups read as the plain value; no digits at
// all is 0. Any other character, or a text over kRegisterTextLimit, is no value.
std::optional<std::uint32_t> ParseRegisterText(std::string_view text);

}  // namespace tavik
