#pragma once

#include <cstdint>

#include "sim/memory_map.h"

namespace tavik::sim {

// The code table the PC writes for the cartridge: little-endian word pairs of
// target address and value (the low 16 bits are written as a half word), ended
// by a zero address. The cartridge applies it once per video frame.
inline constexpr std::uint32_t kCodeTableAddress = 0x80000A00;
// More entries than the PC ever writes; bounds a table that lost its end marker.
inline constexpr int kMaxCodeEntries = 1024;

// Writes every entry of the table once. Entries whose half word does not lie
// in main RAM are skipped.
void ApplyCodeTable(MemoryMap& memory);

}  // namespace tavik::sim
