#pragma once

#include <cstdint>
#include <vector>

#include "support/psx_exe_image.h"

namespace tavik::test {

// A minimal PS-X EXE at 0x80010000 that writes "HI" at the top left of the
// simulator's text screen and then waits in a loop.
inline std::vector<std::uint8_t> HelloExe() {
    constexpr std::uint32_t kProgram[] = {
        0x3C081F80,  // lui   t0, 0x1F80
        0x35082800,  // ori   t0, t0, 0x2800   (the screen)
        0x24090048,  // addiu t1, zero, 'H'
        0xA1090000,  // sb    t1, 0(t0)
        0x24090049,  // addiu t1, zero, 'I'
        0xA1090001,  // sb    t1, 1(t0)
        0x1000FFFF,  // b     . (forever)
        0x00000000,  // nop
    };
    return PsxExeImage(kProgram);
}

}  // namespace tavik::test
