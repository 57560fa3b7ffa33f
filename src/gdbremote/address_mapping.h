#pragma once

#include <cstdint>
#include <optional>

#include "protocol/memory_regions.h"

namespace tavik {

// Console addresses stay console addresses in every window; only the stub
// sees its own. Main RAM (its ku, k0 and k1 mirrors) lies at the stub's RAM
// base; every other region goes to the stub as it is.
class AddressMapping {
  public:
    static constexpr std::uint32_t kDefaultRamBase = 0x80000000;

    explicit AddressMapping(std::uint32_t ramBase = kDefaultRamBase) : ramBase_(ramBase) {}

    std::uint32_t ramBase() const { return ramBase_; }
    std::uint64_t ToStub(PsxAddress address) const;
    // A stub address inside main RAM as its k0 address; others unchanged.
    PsxAddress FromStub(std::uint64_t stubAddress) const;

    // How many bytes from `address` on stay in one piece on the stub (the
    // end of main RAM or of the console's region).
    std::uint32_t ContiguousFrom(PsxAddress address, std::uint32_t wanted) const;

  private:
    std::uint32_t ramBase_;
};

}  // namespace tavik
