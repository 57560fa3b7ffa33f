#pragma once

#include <cstdint>
#include <span>

namespace tavik::sim {

// The demo game as a PS-X EXE, built at build time from src/sim/game.
std::span<const std::uint8_t> DemoGameExe();

}  // namespace tavik::sim
