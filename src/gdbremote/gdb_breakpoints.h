#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gdbremote/address_mapping.h"

namespace tavik {

// What a stub point stops on (the protocol names each kind in this order).
enum class PointKind { Execute, Write, Read, Access };

// One stub breakpoint or watchpoint.
struct RemotePoint {
    PointKind kind;
    std::uint64_t address;
    std::uint32_t length;

    std::string InsertPacket() const;  // "Z2,80011050,4"
    std::string RemovePacket() const;  // "z2,80011050,4"
    // "execute", "write watch" ... for messages.
    const char* Describe() const;
};

// The stub's points for the cartridge's one breakpoint (its address, control
// word and masks). A mask keeps the bits compared, so ~mask + 1 bytes from the
// masked address are watched; a stub can watch such a block but break on one
// code address only. Null with `error` set for what a stub cannot do.
std::optional<std::vector<RemotePoint>> PointsForBreakpoint(
    PsxAddress address, std::uint32_t control, std::uint32_t dataMask, std::uint32_t execMask,
    const AddressMapping& mapping, std::string& error);

}  // namespace tavik
