#pragma once

// Small console images for the report and export tests: instruction words
// placed at their addresses, everything else zero (nop).
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fake_lookups.h"

namespace tavik::test {

// MIPS encodings the tests use, by field.
constexpr std::uint32_t IType(std::uint32_t op, std::uint32_t rs, std::uint32_t rt,
                              std::uint32_t imm) {
    return op << 26 | rs << 21 | rt << 16 | (imm & 0xFFFF);
}
constexpr std::uint32_t Jal(std::uint32_t target) {
    return 0x0C000000 | ((target >> 2) & 0x03FFFFFF);
}
enum Reg : std::uint32_t { kZero = 0, kV0 = 2, kA0 = 4, kGp = 28, kRa = 31 };

// Bytes from `base` on, little-endian words put at their addresses.
struct CodeImage {
    CodeImage(std::uint32_t baseAddress, std::size_t size) : base(baseAddress), bytes(size) {}

    void Put(std::uint32_t address, std::uint32_t word) {
        const std::size_t at = address - base;
        for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(word >> (8 * i));
    }
    void Put(std::uint32_t address, const std::vector<std::uint32_t>& words) {
        for (const std::uint32_t word : words) {
            Put(address, word);
            address += 4;
        }
    }

    std::uint32_t base;
    std::vector<std::uint8_t> bytes;
};

// A file's bytes, as they are on disk (empty when there is none).
inline std::string FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace tavik::test
