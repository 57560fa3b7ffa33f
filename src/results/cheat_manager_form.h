#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "results/cheat_config.h"
#include "results/cheat_lines.h"

namespace tavik {

// RetroArch's cheat manager keeps a code it applies itself as keys beside,
// or instead of, cheatN_code; every value a decimal number but the switch
// cheatN_big_endian:
//   cheatN_handler             0: the emulator applies cheatN_code;
//                              1: RetroArch applies the keys below
//   cheatN_address             an offset in the emulator's memory, main RAM
//                              first (000000-1FFFFF) on the PlayStation
//   cheatN_value               the value written
//   cheatN_memory_search_size  the width as a power of two bits: 3 is 8 bits
//                              (a 30 line), 4 is 16 (an 80 line), 5 is 32
//                              (two 80 lines); 0-2 are 1, 2 and 4 bits,
//                              written through the mask of
//                              cheatN_address_bit_position
//   cheatN_cheat_type          1 sets the value; 2 and 3 add and subtract it;
//                              4-7 run the next code when memory is equal,
//                              not equal, less or greater; 0 switches it off
//   cheatN_repeat_count        over 1: the write repeats, the address moved by
//                              cheatN_repeat_add_to_address each time (a slide)
//   cheatN_big_endian          true: the value's bytes in the other order
// A missing size, type, count or byte order is what RetroArch gives a new
// code: 8 bits, set the value, once, little-endian.

// The keys of one numbered code by field name ("address", "value", ...).
using CheatFields = std::map<std::string_view, const CheatKey*, std::less<>>;

// The code lines of such a code (`fields` has its address and value), or
// why it has none a result line can hold; `lines` is set with Cell only.
CodeKind ManagerFormLines(const CheatFields& fields, std::vector<CodeLine>& lines);

}  // namespace tavik
