/*
 * Opens the link card's x86 I/O ports and funnels every byte read and write through a check of the
 * ranges the kernel granted. Open asks ioperm first for the fixed card window 0x300-0x33F, then
 * for the three ports at portBase, and builds the object only when both succeed. It keeps portBase
 * as the extra granted range. Afterwards in and out test Granted before each access: a read
 * outside the ranges returns 0xFF and a write is dropped. On builds without x86 ports, Open always
 * fails with an explanatory message, and in and out do nothing.
 */
#include "link/port_backend_x86.h"

#include "numbers/hex_digits.h"

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define TAVIK_HAVE_X86_PORTS 1
#endif

namespace tavik {

namespace {
constexpr std::uint16_t kCardPortsFirst = 0x300;
constexpr std::uint16_t kCardPortsCount = 0x40;  // bases 0x300, 0x310, 0x320, 0x330
constexpr std::uint16_t kPortsPerCard = 3;
}  // namespace

std::string PortAccessError(std::uint16_t portBase) {
    // The last port is portBase + 2, so base 0x310 gives the range 0x310-0x312 in the message.
    return "cannot access I/O ports 0x" + HexUnpadded(portBase) + "-0x" +
           HexUnpadded(portBase + kPortsPerCard - 1u) + ": run as root or grant CAP_SYS_RAWIO";
}

bool X86PortIo::Granted(std::uint16_t port) const {
    // Two half-open ranges: the fixed window [0x300, 0x340) and [extraBase_, extraBase_ + 3). For
    // example, 0x33F is always granted, while 0x340 is granted only when extraBase_ is 0x33E,
    // 0x33F or 0x340.
    return (port >= kCardPortsFirst && port < kCardPortsFirst + kCardPortsCount) ||
           (port >= extraBase_ && port < extraBase_ + kPortsPerCard);
}

#ifdef TAVIK_HAVE_X86_PORTS

std::unique_ptr<X86PortIo> X86PortIo::Open(std::uint16_t portBase, std::string& error) {
    // Either refusal fails the whole open, and the caller gets no object.
    if (ioperm(kCardPortsFirst, kCardPortsCount, 1) != 0 ||
        ioperm(portBase, kPortsPerCard, 1) != 0) {
        error = PortAccessError(portBase);
        return nullptr;
    }
    return std::unique_ptr<X86PortIo>(new X86PortIo(portBase));
}

std::uint8_t X86PortIo::in(std::uint16_t port) {
    // 0xFF is what an ungranted port reads as, the same value AbsentPortIo returns.
    return Granted(port) ? inb(port) : 0xFF;
}

void X86PortIo::out(std::uint16_t port, std::uint8_t value) {
    if (Granted(port)) outb(value, port);
}

#else

std::unique_ptr<X86PortIo> X86PortIo::Open(std::uint16_t portBase, std::string& error) {
    error = PortAccessError(portBase) + " (this machine has no x86 I/O ports)";
    return nullptr;
}

std::uint8_t X86PortIo::in(std::uint16_t) {
    return 0xFF;
}
void X86PortIo::out(std::uint16_t, std::uint8_t) {}

#endif

}  // namespace tavik
