/*
 * Builds the debugger's memory-map XML once and keeps it in a function-local static. Every segment
 * base is combined with every region, segment by segment, giving twelve memory entries.
 */
#include "gdbserve/memory_map_xml.h"

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "sim/memory_map.h"

namespace tavik::gdbserve {

namespace {

using sim::MemoryMap;

struct Region {
    std::uint32_t physical;
    std::uint32_t size;
    const char* type;
};

// Physical start, size and XML type of each region; kSegments adds its bases to these.
constexpr std::array<Region, 4> kRegions{{
    {0, MemoryMap::kRamSize, "ram"},
    {MemoryMap::kExpansionBase, MemoryMap::kExpansionSize, "rom"},
    {MemoryMap::kScratchBase, MemoryMap::kScratchSize, "ram"},
    {MemoryMap::kBiosBase, MemoryMap::kBiosSize, "rom"},
}};

// The bases of kuseg, kseg0 and kseg1.
constexpr std::array<std::uint32_t, 3> kSegments{0x00000000u, 0x80000000u, 0xA0000000u};

std::string BuildMemoryMapXml() {
    std::string xml =
        "<?xml version=\"1.0\"?>"
        "<!DOCTYPE memory-map SYSTEM \"gdb-memory-map.dtd\">"
        "<memory-map>";
    for (const std::uint32_t segment : kSegments)
        for (const Region& region : kRegions) {
            // The debugger's MIPS support sign-extends addresses (kseg0 is
            // 0xffffffff80000000 to it) and looks them up in the map so.
            const auto start =
                static_cast<std::int64_t>(static_cast<std::int32_t>(segment + region.physical));
            // For example, kseg1 plus BIOS-relative offset 0 is 0xA0000000, which as int32 is
            // negative and prints as 0xffffffffa0000000; kuseg entries stay below 0x80000000 and
            // print unchanged.
            char entry[96];
            std::snprintf(entry, sizeof entry,
                          "<memory type=\"%s\" start=\"0x%" PRIx64 "\" length=\"0x%x\"/>",
                          region.type, static_cast<std::uint64_t>(start), region.size);
            xml += entry;
        }
    return xml + "</memory-map>";
}

}  // namespace

const std::string& MemoryMapXml() {
    // Built on the first call only; later calls return the same string.
    static const std::string xml = BuildMemoryMapXml();
    return xml;
}

}  // namespace tavik::gdbserve
