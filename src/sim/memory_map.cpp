/*
 * Backs the console's memory with four byte vectors and routes CPU accesses to them. Span finds
 * plain memory lying wholly within one region. Read and Write fall back to the attached I/O device
 * inside the I/O window, and Write leaves the ROM regions unchanged. The typed Read8 to Write32
 * functions each instantiate those two templates. Values are assembled and split little-endian,
 * byte by byte.
 */
#include "sim/memory_map.h"

#include <algorithm>

#include "protocol/cartridge_protocol.h"

namespace tavik::sim {

namespace {
constexpr std::uint32_t kSignatureOffset = 0x41;
}  // namespace

// Expansion ROM starts as all 0xFF bytes, the same value SetCaetlaSignature restores when
// clearing.
MemoryMap::MemoryMap()
    : ram_(kRamSize, 0),
      expansion_(kExpansionSize, 0xFF),
      scratch_(kScratchSize, 0),
      bios_(kBiosSize, 0) {}

std::uint8_t* MemoryMap::Span(std::uint32_t address, std::uint32_t length) {
    // KSEG2 (0xC0000000 and up) holds no memory.
    if (address >= 0xC0000000u) return nullptr;
    // 64-bit arithmetic keeps phys + length from wrapping. A span running past a region's end is
    // therefore refused: 4 bytes at BIOS physical 0x1FC7FFFF end at 0x1FC80003, past 0x1FC80000,
    // and give nullptr.
    const std::uint64_t phys = Physical(address);
    const std::uint64_t end = phys + length;
    auto within = [&](std::uint64_t base, std::uint64_t size) {
        return phys >= base && end <= base + size;
    };
    if (within(0, kRamSize)) return ram_.data() + phys;
    if (within(kScratchBase, kScratchSize)) return scratch_.data() + (phys - kScratchBase);
    if (within(kExpansionBase, kExpansionSize)) return expansion_.data() + (phys - kExpansionBase);
    if (within(kBiosBase, kBiosSize)) return bios_.data() + (phys - kBiosBase);
    return nullptr;
}

template <typename T>
bool MemoryMap::Read(std::uint32_t address, T& value) {
    if (std::uint8_t* p = Span(address, sizeof(T))) {
        std::uint32_t v = 0;
        for (unsigned i = 0; i < sizeof(T); ++i) v |= std::uint32_t{p[i]} << (8 * i);
        value = static_cast<T>(v);
        return true;
    }
    // Reached for I/O addresses and anything unmapped. An access must fit wholly inside the I/O
    // window to reach the device, which gets the offset from kIoBase.
    const std::uint32_t phys = Physical(address);
    if (io_ != nullptr && address < 0xC0000000u && phys >= kIoBase &&
        phys + sizeof(T) <= kIoBase + kIoSize) {
        std::uint32_t v = 0;
        if (!io_->ioRead(phys - kIoBase, sizeof(T), v)) return false;
        value = static_cast<T>(v);
        return true;
    }
    return false;
}

template <typename T>
bool MemoryMap::Write(std::uint32_t address, T value) {
    const std::uint32_t phys = Physical(address);
    // The expansion ROM and the BIOS do not take writes from the CPU.
    const bool readOnly = (phys >= kExpansionBase && phys < kExpansionBase + kExpansionSize) ||
                          (phys >= kBiosBase && phys < kBiosBase + kBiosSize);
    if (!readOnly) {
        if (std::uint8_t* p = Span(address, sizeof(T))) {
            for (unsigned i = 0; i < sizeof(T); ++i)
                p[i] = static_cast<std::uint8_t>(std::uint32_t{value} >> (8 * i));
            return true;
        }
    }
    if (io_ != nullptr && address < 0xC0000000u && phys >= kIoBase &&
        phys + sizeof(T) <= kIoBase + kIoSize)
        return io_->ioWrite(phys - kIoBase, sizeof(T), value);
    return readOnly;  // writes to ROM are ignored, not bus errors
}

bool MemoryMap::Read8(std::uint32_t a, std::uint8_t& v) {
    return Read(a, v);
}
bool MemoryMap::Read16(std::uint32_t a, std::uint16_t& v) {
    return Read(a, v);
}
bool MemoryMap::Read32(std::uint32_t a, std::uint32_t& v) {
    return Read(a, v);
}
bool MemoryMap::Write8(std::uint32_t a, std::uint8_t v) {
    return Write(a, v);
}
bool MemoryMap::Write16(std::uint32_t a, std::uint16_t v) {
    return Write(a, v);
}
bool MemoryMap::Write32(std::uint32_t a, std::uint32_t v) {
    return Write(a, v);
}

void MemoryMap::SetCaetlaSignature(bool present) {
    // Clearing resets six bytes at offset 0x41 to 0xFF, the fill value of an empty expansion ROM.
    std::uint8_t* at = expansion_.data() + kSignatureOffset;
    if (present)
        std::copy(kCaetlaSignature.begin(), kCaetlaSignature.end(), at);
    else
        std::fill(at, at + 6, 0xFF);
}

}  // namespace tavik::sim
