/*
 * Translates console addresses to the debugger stub's addresses and back. A region counts as main
 * RAM only if it is writable and exactly kMainRamSize long. An address there keeps its offset
 * within RAM, added to the stub's RAM base. FromStub turns that window back into the k0 mirror.
 */
#include "gdbremote/address_mapping.h"

#include <algorithm>

namespace tavik {

namespace {
constexpr PsxAddress kK0 = 0x80000000;

bool InMainRam(PsxAddress address) {
    const MemoryRegion* region = FindRegion(address);
    return region != nullptr && region->writable &&
           region->last - region->first + 1 == kMainRamSize;
}
}  // namespace

std::uint64_t AddressMapping::ToStub(PsxAddress address) const {
    if (!InMainRam(address)) return address;
    // The mask keeps the offset within RAM, so the same byte seen through any mirror reaches one
    // stub address.
    return std::uint64_t{ramBase_} + (address & (kMainRamSize - 1));
}

PsxAddress AddressMapping::FromStub(std::uint64_t stubAddress) const {
    if (stubAddress >= ramBase_ && stubAddress < std::uint64_t{ramBase_} + kMainRamSize)
        return kK0 + static_cast<PsxAddress>(stubAddress - ramBase_);
    return static_cast<PsxAddress>(stubAddress);
}

std::uint32_t AddressMapping::ContiguousFrom(PsxAddress address, std::uint32_t wanted) const {
    const MemoryRegion* region = FindRegion(address);
    if (region == nullptr) return wanted;
    // Inside a region the count stops at its last byte. This is computed in 64 bits, so a region
    // ending at 0xFFFFFFFF cannot overflow. An address in no region sets no limit.
    return std::min<std::uint64_t>(wanted, std::uint64_t{region->last} - address + 1);
}

}  // namespace tavik
