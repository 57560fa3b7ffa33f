/*
 * Walks the code table in main RAM eight bytes at a time, reading each entry's address and value
 * as little-endian words, and writes the value's low half word, low byte first, at the target. The
 * walk ends at a zero address, after kMaxCodeEntries entries, or when a whole entry no longer fits
 * in RAM.
 */
#include "sim/cartridge_firmware_codes.h"

namespace tavik::sim {

namespace {

std::uint32_t LoadWord(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
           std::uint32_t{at[3]} << 24;
}

// Main RAM through the ku, k0 or k1 segment: the only place a code may write.
bool InMainRam(std::uint32_t address) {
    const std::uint32_t segment = address & 0xE0000000;
    if (segment != 0x00000000 && segment != 0x80000000 && segment != 0xA0000000) return false;
    // The +2 requires both bytes of the half word to lie inside RAM.
    return (address & 0x1FFFFFFF) + 2 <= MemoryMap::kRamSize;
}

}  // namespace

void ApplyCodeTable(MemoryMap& memory) {
    const std::uint8_t* ram = memory.Ram();
    std::uint32_t offset = kCodeTableAddress & 0x1FFFFFFF;
    for (int entry = 0; entry < kMaxCodeEntries && offset + 8 <= MemoryMap::kRamSize; ++entry) {
        const std::uint32_t address = LoadWord(ram + offset);
        if (address == 0) return;
        const std::uint32_t value = LoadWord(ram + offset + 4);
        offset += 8;
        // The offset has already moved on, so a rejected entry is simply passed over.
        if (!InMainRam(address)) continue;
        std::uint8_t* target = memory.Ram() + (address & 0x1FFFFFFF);
        target[0] = static_cast<std::uint8_t>(value);
        target[1] = static_cast<std::uint8_t>(value >> 8);
    }
}

}  // namespace tavik::sim
