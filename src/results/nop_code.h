#pragma once

#include <cstdint>

#include "results/result_list.h"

namespace tavik {

// A nop code: a 4-byte line whose value 00000000 takes the place of the
// instruction at its address while the code is on.
inline constexpr std::uint32_t kNopWord = 0x00000000;
inline constexpr int kWordWidthCode = 2;

// Whether a nop line needs a list of its own: the open one holds lines of
// another width (the editor asks before it starts the new one).
bool NopLineNeedsNewList(const ResultList& list);

// Adds the nop line for the instruction at `address` after the last line,
// every value 00000000, with the cursor on it; a list of another width gives
// way to a new 4-byte list first. The line's row.
std::int32_t AddNopLine(ResultList& list, std::uint32_t address);

}  // namespace tavik
