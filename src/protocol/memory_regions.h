/*
 * Lists the console's address windows with inclusive bounds and a write flag, and finds by a
 * linear search which window, if any, holds an address.
 */
#pragma once

#include <array>
#include <cstdint>

namespace tavik {

using PsxAddress = std::uint32_t;

// The six address windows the link accepts and the memory editor shows.
struct MemoryRegion {
    const char* name;
    PsxAddress first;
    PsxAddress last;  // inclusive
    bool writable;
};

// No two windows overlap, so FindRegion's first match is the only one; ku, k0 and k1 each span
// 0x200000 bytes, the same as kMainRamSize.
inline constexpr std::array<MemoryRegion, 6> kMemoryRegions{{
    {"ku", 0x00000000, 0x001FFFFF, true},
    {"k0", 0x80000000, 0x801FFFFF, true},
    {"k1", 0xA0000000, 0xA01FFFFF, true},
    {"Extended", 0x1F000000, 0x1F07FFFF, false},
    {"Scratch Pad", 0x1F800000, 0x1F8003FF, true},
    {"BIOS", 0xBFC00000, 0xBFC07FFF, false},
}};

inline constexpr PsxAddress kMainRamSize = 0x200000;

constexpr const MemoryRegion* FindRegion(PsxAddress address) {
    for (const auto& region : kMemoryRegions)
        if (address >= region.first && address <= region.last) return &region;
    return nullptr;
}
constexpr bool IsReadableAddress(PsxAddress address) {
    return FindRegion(address) != nullptr;
}
// For example, 0xBFC00010 lies in BIOS, so it is readable but not writable.
constexpr bool IsWritableAddress(PsxAddress address) {
    const MemoryRegion* region = FindRegion(address);
    return region != nullptr && region->writable;
}

}  // namespace tavik
