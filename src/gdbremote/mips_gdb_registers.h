#pragma once

namespace tavik {

// gdb's numbering of a MIPS CPU's registers in g/G/p/P packets.
inline constexpr int kGdbGprCount = 32;    // 0-31: the general registers
inline constexpr int kGdbPcRegister = 37;  // after sr, lo, hi, badvaddr and cause

}  // namespace tavik
