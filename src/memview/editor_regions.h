#pragma once

#include <array>
#include <cstdint>

#include "protocol/memory_regions.h"

namespace tavik {

// The six address windows the memory editor shows, in the order of its data
// model. Every position inside a region is an offset from its base; the full
// address is base OR offset.
enum class RegionId : int { Ku = 0, K0 = 1, K1 = 2, Extended = 3, ScratchPad = 4, Bios = 5 };

struct EditorRegion {
    RegionId id;
    const char* menuCaption;
    PsxAddress base;
    std::uint32_t limit;  // last offset
    bool editable;        // accepts hex typing
};

inline constexpr std::array<EditorRegion, 6> kEditorRegions{{
    {RegionId::Ku, "ku (00000000-001FFFFF)", 0x00000000, 0x1FFFFF, true},
    {RegionId::K0, "k0 (80000000-801FFFFF)", 0x80000000, 0x1FFFFF, true},
    {RegionId::K1, "k1 (A0000000-A01FFFFF)", 0xA0000000, 0x1FFFFF, true},
    {RegionId::Extended, "Extended (1F000000-1F07FFFF)", 0x1F000000, 0x7FFFF, false},
    {RegionId::ScratchPad, "Scratch Pad (1F800000-1F8003FF)", 0x1F800000, 0x3FF, true},
    {RegionId::Bios, "BIOS (BFC00000-BFC07FFF)", 0xBFC00000, 0x7FFF, false},
}};

constexpr const EditorRegion& Region(RegionId id) {
    return kEditorRegions[static_cast<std::size_t>(id)];
}

// The editor's regions are the ones the link accepts, region for region.
constexpr bool RegionsMatchTheLink() {
    for (std::size_t i = 0; i < kEditorRegions.size(); ++i) {
        const EditorRegion& editor = kEditorRegions[i];
        const MemoryRegion& link = kMemoryRegions[i];
        if (editor.base != link.first || editor.base + editor.limit != link.last ||
            editor.editable != link.writable)
            return false;
    }
    return true;
}
static_assert(RegionsMatchTheLink());

// Where an absolute jump lands: the region and the offset inside it (before
// the cursor's own masking and clamping).
struct RegionTarget {
    RegionId region;
    std::uint32_t offset;
};

// The region an address selects when a jump switches regions. Addresses that
// belong to no region fall back to k0, so every typed address goes somewhere.
RegionTarget ChooseRegion(PsxAddress address);

}  // namespace tavik
