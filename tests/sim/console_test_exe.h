#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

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
    std::vector<std::uint8_t> exe(0x800 + sizeof kProgram, 0);
    auto put = [&](std::size_t offset, std::uint32_t word) {
        for (int i = 0; i < 4; ++i) exe[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
    };
    std::memcpy(exe.data(), "PS-X EXE", 8);
    put(0x10, 0x80010000);  // pc
    put(0x18, 0x80010000);  // load address
    put(0x1C, sizeof kProgram);
    for (std::size_t i = 0; i < std::size(kProgram); ++i) put(0x800 + 4 * i, kProgram[i]);
    return exe;
}

}  // namespace tavik::test
