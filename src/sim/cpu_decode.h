#pragma once

#include <cstdint>

#include "sim/memory_map.h"

// Instruction fields and address helpers shared by the interpreter's files.
namespace tavik::sim::decode {

constexpr std::uint32_t Rs(std::uint32_t i) {
    return (i >> 21) & 31;
}
constexpr std::uint32_t Rt(std::uint32_t i) {
    return (i >> 16) & 31;
}
constexpr std::uint32_t Rd(std::uint32_t i) {
    return (i >> 11) & 31;
}
constexpr std::uint32_t Shamt(std::uint32_t i) {
    return (i >> 6) & 31;
}
constexpr std::uint32_t Imm(std::uint32_t i) {
    return i & 0xFFFF;
}
constexpr std::uint32_t SImm(std::uint32_t i) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(i)));
}
constexpr std::int32_t Signed(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

// KSEG2 holds no memory; the other segments see physical memory through the low 29 bits.
constexpr bool InRam(std::uint32_t address, std::uint32_t width) {
    return address < 0xC0000000u && (address & 0x1FFFFFFF) + width <= MemoryMap::kRamSize;
}

}  // namespace tavik::sim::decode
