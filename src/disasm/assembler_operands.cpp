#include "disasm/assembler_operands.h"

#include "disasm/mips_tables.h"

namespace tavik::asm_operands {

std::optional<std::uint32_t> ParseRegister(std::string_view token) {
    if (auto number = FindRegisterNumber(token)) return static_cast<std::uint32_t>(*number);
    return std::nullopt;
}

std::optional<std::uint32_t> ParseNumber(std::string_view token, std::uint64_t limit) {
    if (!token.empty() && token.front() == '#') token.remove_prefix(1);
    const bool hex = !token.empty() && token.front() == '$';
    if (hex) token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (const char c : token) {
        std::uint64_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint64_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint64_t>(c - 'a' + 10);
        else
            return std::nullopt;
        value = value * base + digit;
        // Stop before the value wraps: a long number must fail, not alias a small one.
        if (value >= kValue32Limit) return std::nullopt;
    }
    if (value >= limit) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> ParseBranchOffset(std::string_view token, std::uint32_t address) {
    const auto target = ParseNumber(token, kValue32Limit);
    if (!target || (*target & 3) != 0) return std::nullopt;
    // Offsets count from the delay slot and wrap around the address space as the CPU's do.
    const auto distance = static_cast<std::int32_t>(*target - (address + 4));
    if (distance % 4 != 0) return std::nullopt;  // an unaligned instruction address
    const std::int32_t offset = distance / 4;
    if (offset < -0x8000 || offset > 0x7FFF) return std::nullopt;
    return static_cast<std::uint32_t>(offset) & 0xFFFF;
}

std::optional<std::uint32_t> ParseJumpIndex(std::string_view token, std::uint32_t address) {
    const auto target = ParseNumber(token, kValue32Limit);
    if (!target || (*target & 3) != 0) return std::nullopt;
    // A jump keeps the top four bits of the delay slot's address; a target
    // outside that 256 MB region cannot be reached and must not be encoded.
    if ((*target & 0xF0000000) != ((address + 4) & 0xF0000000)) return std::nullopt;
    return (*target >> 2) & 0x03FFFFFF;
}

}  // namespace tavik::asm_operands
