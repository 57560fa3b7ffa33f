/*
 * Reads and writes console memory for the debugger by console address. A read walks byte by byte
 * through MemoryMap::Span and stops at the first address Span refuses, so it returns only the
 * unbroken stretch from the start. A write first checks every target byte against main RAM and the
 * scratch pad, and only then stores anything, so a refused write changes no memory.
 */
#include "gdbserve/memory_access.h"

#include <algorithm>

#include "sim/memory_map.h"

namespace tavik::gdbserve {

namespace {

using sim::MemoryMap;

bool Writable(std::uint32_t address) {
    if (address >= 0xC0000000u) return false;  // KSEG2 holds no memory
    // Only addresses below KSEG2 reach Physical; the physical result must fall inside main RAM or
    // inside the scratch pad window.
    const std::uint32_t phys = MemoryMap::Physical(address);
    return phys < MemoryMap::kRamSize || (phys >= MemoryMap::kScratchBase &&
                                          phys < MemoryMap::kScratchBase + MemoryMap::kScratchSize);
}

}  // namespace

std::vector<std::uint8_t> ReadConsoleMemory(MemoryMap& memory, std::uint32_t address,
                                            std::uint32_t count) {
    std::vector<std::uint8_t> bytes;
    // The reservation is capped at 0x10000 bytes, so a huge `count` does not allocate up front;
    // the vector still grows if the read runs longer.
    bytes.reserve(std::min<std::uint32_t>(count, 0x10000));
    // Byte by byte: a read may run from one region to the next, or off its end.
    for (std::uint64_t at = address; at < std::uint64_t{address} + count && at <= 0xFFFFFFFFu;
         ++at) {
        // The 64-bit counter keeps the loop from wrapping: at 0xFFFFFFFE with count 4, at most two
        // bytes are read.
        const std::uint8_t* byte = memory.Span(static_cast<std::uint32_t>(at), 1);
        if (byte == nullptr) break;
        bytes.push_back(*byte);
    }
    return bytes;
}

bool WriteConsoleMemory(MemoryMap& memory, std::uint32_t address,
                        std::span<const std::uint8_t> bytes) {
    const std::uint64_t end = std::uint64_t{address} + bytes.size();
    // The end is computed in 64 bits, so a write running past 0xFFFFFFFF is refused instead of
    // wrapping to address 0.
    if (end > 0x100000000ull) return false;
    for (std::uint64_t at = address; at < end; ++at)
        if (!Writable(static_cast<std::uint32_t>(at))) return false;
    // The second pass begins only after every byte has passed Writable.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        *memory.Span(static_cast<std::uint32_t>(address + i), 1) = bytes[i];
    return true;
}

}  // namespace tavik::gdbserve
