#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tavik::sim {
class MemoryMap;
}

namespace tavik::gdbserve {

// Console memory as the debugger reaches it, by console address: main RAM
// through its mirrors, the scratch pad, the expansion and BIOS ROMs read as
// they are. The I/O window is left alone (a read could change a device) and
// the ROMs take no writes, as the cartridge has it.

// The bytes from `address` on, up to `count`, as far as memory goes without
// a gap; empty when the first byte is not memory.
std::vector<std::uint8_t> ReadConsoleMemory(sim::MemoryMap& memory, std::uint32_t address,
                                            std::uint32_t count);

// All of `bytes` at `address`, or nothing (false) when any byte falls
// outside main RAM and the scratch pad.
bool WriteConsoleMemory(sim::MemoryMap& memory, std::uint32_t address,
                        std::span<const std::uint8_t> bytes);

}  // namespace tavik::gdbserve
