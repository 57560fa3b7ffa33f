/*
 * Builds a minimal executable image in memory. A 0x800-byte header holds the magic text, the start
 * pc, the load address and the program size, and the program's words follow it in little-endian
 * byte order.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace tavik::test {

// A PS-X EXE of hand-assembled words, loaded and started at `address`.
inline std::vector<std::uint8_t> PsxExeImage(std::span<const std::uint32_t> program,
                                             std::uint32_t address = 0x80010000) {
    // Header bytes not set below stay zero.
    std::vector<std::uint8_t> exe(0x800, 0);
    auto put = [&](std::size_t offset, std::uint32_t word) {
        for (int i = 0; i < 4; ++i) exe[offset + i] = static_cast<std::uint8_t>(word >> (8 * i));
    };
    std::memcpy(exe.data(), "PS-X EXE", 8);
    put(0x10, address);  // pc
    put(0x18, address);  // load address
    // The size is in bytes, four per word, so three words give 12.
    put(0x1C, static_cast<std::uint32_t>(4 * program.size()));
    for (const std::uint32_t word : program)
        for (int i = 0; i < 4; ++i) exe.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    return exe;
}

}  // namespace tavik::test
