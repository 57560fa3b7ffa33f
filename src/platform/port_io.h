#pragma once

#include <cstdint>

namespace tavik {

// One byte in or out of an x86 I/O port. The link card, the simulated console
// and the test fakes all sit behind this.
class PortIo {
  public:
    virtual ~PortIo() = default;
    virtual std::uint8_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace tavik
