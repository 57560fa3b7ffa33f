#pragma once

#include <cstdint>

#include "protocol/mips_instruction.h"
#include "sim/memory_map.h"

// Helpers shared by the interpreter's files; the fields themselves come from MipsInstruction.
namespace tavik::sim::decode {

// The immediate sign-extended to a register's width, as addiu, sltiu and the loads use it.
constexpr std::uint32_t SImm(MipsInstruction i) {
    return static_cast<std::uint32_t>(i.SignedImmediate());
}
constexpr std::int32_t Signed(std::uint32_t v) {
    return static_cast<std::int32_t>(v);
}

// KSEG2 holds no memory; the other segments see physical memory through the low 29 bits.
constexpr bool InRam(std::uint32_t address, std::uint32_t width) {
    return address < 0xC0000000u && (address & 0x1FFFFFFF) + width <= MemoryMap::kRamSize;
}

}  // namespace tavik::sim::decode
