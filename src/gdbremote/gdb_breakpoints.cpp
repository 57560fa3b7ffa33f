#include "gdbremote/gdb_breakpoints.h"

#include "gdbwire/hex_text.h"
#include "numbers/hex_digits.h"
#include "protocol/cartridge_protocol.h"

namespace tavik {

namespace {
// The enables inside the control word (see BreakControlWord).
constexpr std::uint32_t kOnRead = 0x04000000;
constexpr std::uint32_t kOnWrite = 0x08000000;
constexpr std::uint32_t kOnExecute = 0x01000000;
constexpr std::uint32_t kInstructionLength = 4;  // the "kind" of a MIPS breakpoint

// Bytes covered by a mask whose zero bits are the low ones; 0 when they are not.
std::uint64_t MaskedSpan(std::uint32_t mask) {
    const std::uint64_t span = std::uint64_t{~mask} + 1;
    return (span & (span - 1)) == 0 ? span : 0;
}

// The protocol's digit for each kind, in PointKind's order (Z1, a hardware
// execute point, we never ask for), and how messages say it.
struct KindWords {
    char digit;
    const char* described;
};
constexpr KindWords kKindWords[] = {
    {'0', "execute breakpoints (Z0)"},
    {'2', "write watchpoints (Z2)"},
    {'3', "read watchpoints (Z3)"},
    {'4', "access watchpoints (Z4)"},
};

const KindWords& WordsFor(PointKind kind) {
    return kKindWords[static_cast<std::size_t>(kind)];
}

std::string PointPacket(char z, const RemotePoint& point) {
    std::string packet{z, WordsFor(point.kind).digit, ','};
    packet += HexNumber(static_cast<std::uint32_t>(point.address));
    packet += ',';
    packet += HexNumber(point.length);
    return packet;
}
}  // namespace

std::string RemotePoint::InsertPacket() const {
    return PointPacket('Z', *this);
}

std::string RemotePoint::RemovePacket() const {
    return PointPacket('z', *this);
}

const char* RemotePoint::Describe() const {
    return WordsFor(kind).described;
}

std::optional<std::vector<RemotePoint>> PointsForBreakpoint(
    PsxAddress address, std::uint32_t control, std::uint32_t dataMask, std::uint32_t execMask,
    const AddressMapping& mapping, std::string& error) {
    std::vector<RemotePoint> points;
    if (control == kBreakControlDisarmed) return points;
    const bool onRead = (control & kOnRead) != 0;
    const bool onWrite = (control & kOnWrite) != 0;
    if (onRead || onWrite) {
        const std::uint64_t span = MaskedSpan(dataMask);
        if (span == 0 || span > kMainRamSize) {
            error =
                "a debugger stub cannot watch the addresses of data mask " + Hex8Digits(dataMask);
            return std::nullopt;
        }
        const PsxAddress first = address & dataMask;
        const PointKind kind =
            onRead && onWrite ? PointKind::Access : (onWrite ? PointKind::Write : PointKind::Read);
        points.push_back({kind, mapping.ToStub(first), static_cast<std::uint32_t>(span)});
    }
    if ((control & kOnExecute) != 0) {
        // The CPU fetches whole words, so the two low bits never matter.
        if ((execMask | 3) != 0xFFFFFFFF) {
            error =
                "a debugger stub breaks on one code address, not on the addresses of "
                "execute mask " +
                Hex8Digits(execMask);
            return std::nullopt;
        }
        points.push_back({PointKind::Execute, mapping.ToStub(address & ~3u), kInstructionLength});
    }
    return points;
}

}  // namespace tavik
