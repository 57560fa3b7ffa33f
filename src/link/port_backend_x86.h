#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/port_io.h"

namespace tavik {

// The link card on the PC's x86 I/O ports. Needs root or CAP_SYS_RAWIO.
class X86PortIo final : public PortIo {
  public:
    // Asks the kernel for the four possible link card bases (0x300-0x33F) and
    // for `portBase` itself. Returns nullptr with `error` set when access is
    // refused or the machine is not x86; never touches a port it was not granted.
    static std::unique_ptr<X86PortIo> Open(std::uint16_t portBase, std::string& error);

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

  private:
    explicit X86PortIo(std::uint16_t extraBase) : extraBase_(extraBase) {}
    // A port outside the granted ranges would kill the process: such ports float instead.
    bool Granted(std::uint16_t port) const;

    std::uint16_t extraBase_;
};

// A card that never answers: what the program talks to when the ports could
// not be opened, so every command fails like an unplugged card.
class AbsentPortIo final : public PortIo {
  public:
    std::uint8_t in(std::uint16_t) override { return 0xFF; }
    void out(std::uint16_t, std::uint8_t) override {}
};

std::string PortAccessError(std::uint16_t portBase);

}  // namespace tavik
