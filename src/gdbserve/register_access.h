#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::sim {
class Machine;
}

namespace tavik::gdbserve {

// The registers by the debugger's MIPS numbers (the target description's):
// 0-31 the general registers, then sr, lo, hi, badvaddr, cause and pc, then
// the floating point unit the debugger's MIPS layout insists on. The console
// has none: those read 0 and take no writes.
inline constexpr int kSrNumber = 32;
inline constexpr int kLoNumber = 33;
inline constexpr int kHiNumber = 34;
inline constexpr int kBadVaddrNumber = 35;
inline constexpr int kCauseNumber = 36;
inline constexpr int kPcNumber = 37;
inline constexpr int kFirstFpuNumber = 38;  // f0-f31, fcsr, fir
inline constexpr int kRegisterCount = 72;

// Null for a number outside 0 to kRegisterCount - 1.
std::optional<std::uint32_t> ReadRegister(const sim::Machine& machine, int number);
// False for a number outside the range. Read-only registers (r0,
// badvaddr, the FPU) take the write and keep their value, as MTC0 does; pc
// jumps only when it changes, so a debugger writing back what it read does
// not take the game out of a branch delay slot.
bool WriteRegister(sim::Machine& machine, int number, std::uint32_t value);

// Every register as the "g" reply lays them out: little-endian hex words.
std::string AllRegistersHex(const sim::Machine& machine);
// A "G" request's registers (whole words, from register 0 on, at most
// kRegisterCount); false, and nothing written, when it is malformed.
bool WriteAllRegistersHex(sim::Machine& machine, std::string_view hex);

}  // namespace tavik::gdbserve
