#pragma once

#include <cstdint>
#include <span>

namespace tavik::sim {

// The BIOS stub, assembled at build time; it goes at the start of the BIOS ROM.
std::span<const std::uint8_t> BiosStubImage();

// Where the simulator tells the stub what to start: words at this offset of
// the BIOS ROM (0xBFC7FF00): game present (0 or 1), pc, gp, sp.
inline constexpr std::uint32_t kBootBlockOffset = 0x7FF00;

}  // namespace tavik::sim
