#pragma once

#include <array>
#include <cstdint>

namespace tavik {

// The cartridge transfers the CPU registers in its own block order; indices 30
// and 31 (zero and at) exist only on the PC.
inline constexpr int kTransferredRegisters = 30;
inline constexpr int kRegisterBlockSize = 32;

inline constexpr std::array<const char*, kRegisterBlockSize> kBlockRegisterNames{
    "gp", "v0", "v1", "a0", "a1", "a2", "a3", "k0", "k1",   "t0", "t1",
    "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "s0",   "s1", "s2",
    "s3", "s4", "s5", "s6", "s7", "fp", "ra", "sp", "zero", "at"};

// Block index of MIPS register number 0-31.
inline constexpr std::array<std::uint8_t, 32> kMipsToBlockIndex{
    30, 31, 1,  2,  3,  4,  5,  6,  9,  10, 11, 12, 13, 14, 15, 16,
    19, 20, 21, 22, 23, 24, 25, 26, 17, 18, 7,  8,  0,  29, 27, 28};

}  // namespace tavik
