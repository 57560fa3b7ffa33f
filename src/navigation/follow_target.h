#pragma once

#include <cstdint>
#include <optional>

#include "disasm/disassembler.h"
#include "protocol/memory_regions.h"

namespace tavik {

// Where following the instruction at the caret leads: a branch or jump
// target, a load/store address or an li value, with a lui just before it
// paired in. `precedingWord` is the word at address - 4 when the caller has it
// from the same region and cache; without it nothing is paired, so a lui is
// never read from outside what the editor shows. The address's low two bits
// are ignored. None when the disassembler reports no target.
std::optional<PsxAddress> FollowTarget(CDisassembler& disassembler, PsxAddress address,
                                       std::optional<std::uint32_t> precedingWord,
                                       std::uint32_t word);

}  // namespace tavik
