#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Readers of the assembler's operand tokens. Tokens are already lower-case.
namespace tavik::asm_operands {

// One of the 32 register names, exactly.
std::optional<std::uint32_t> ParseRegister(std::string_view token);
// Optional "#", then "$" and hexadecimal digits or decimal digits; no sign.
// The value must be below `limit`; values that do not fit 32 bits fail.
std::optional<std::uint32_t> ParseNumber(std::string_view token, std::uint64_t limit);
// 16-bit offset field of a conditional branch at `address` to the target token.
std::optional<std::uint32_t> ParseBranchOffset(std::string_view token, std::uint32_t address);
// 26-bit index field of a j/jal at `address` to the target token.
std::optional<std::uint32_t> ParseJumpIndex(std::string_view token, std::uint32_t address);

inline constexpr std::uint64_t kImm16Limit = 0x10000;
inline constexpr std::uint64_t kValue32Limit = 0x100000000;

}  // namespace tavik::asm_operands
