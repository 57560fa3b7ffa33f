#pragma once

#include <cstdint>
#include <vector>

#include "support/psx_exe_image.h"

namespace tavik::test {

// The word at 0x80020000 written by two instructions: a sw three times (3, 2,
// 1), then a sh on its upper half twice (1, 0) from the delay slot of a
// loop's branch, beside a sw to the next word that is never the cell's; then
// the program waits.
inline constexpr std::uint32_t kTwoWritersCell = 0x80020000;

inline std::vector<std::uint8_t> TwoWritersExe() {
    constexpr std::uint32_t kProgram[] = {
        0x3C088002,  // 80010000 lui   t0, 0x8002
        0x240A0003,  // 80010004 addiu t2, zero, 3
        0xAD0A0000,  // 80010008 sw    t2, 0(t0)
        0x254AFFFF,  // 8001000C addiu t2, t2, -1
        0x1540FFFD,  // 80010010 bne   t2, zero, 80010008
        0x00000000,  // 80010014 nop
        0x240B0002,  // 80010018 addiu t3, zero, 2
        0x256BFFFF,  // 8001001C addiu t3, t3, -1
        0xAD0B0004,  // 80010020 sw    t3, 4(t0)
        0x1560FFFD,  // 80010024 bne   t3, zero, 8001001C
        0xA50B0002,  // 80010028 sh    t3, 2(t0)
        0x1000FFFF,  // 8001002C b     .
        0x00000000,  // 80010030 nop
    };
    return PsxExeImage(kProgram);
}

}  // namespace tavik::test
