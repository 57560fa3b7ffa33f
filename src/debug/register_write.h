#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "link/link.h"

namespace tavik {

// The block index of a register name ("a0", "ra", "zero" ...), as the link
// orders its registers.
std::optional<int> RegisterBlockIndex(std::string_view name);

enum class RegisterWrite { Sent, KeptOnPc, Refused, LinkFailed };

// A new value for one register. "at" is not transferred by the cartridge: it
// changes on the PC only. "zero" is refused without any traffic: the
// cartridge would take index 30 as something else. Others go to the console
// with SetRegister and into the link's regs.
RegisterWrite WriteRegister(CLink& link, int blockIndex, std::uint32_t value);

}  // namespace tavik
