#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavik::sim {

// The console's executable: a 2048-byte header, then the program bytes.
inline constexpr std::size_t kExeHeaderSize = 0x800;
// Where the stack starts when the header leaves it to the BIOS.
inline constexpr std::uint32_t kDefaultStackTop = 0x801FFFF0;
// The BIOS stub and the cartridge keep their words in the first 64 KiB of main RAM.
inline constexpr std::uint32_t kFirstProgramAddress = 0x10000;

struct ExeImage {
    std::uint32_t pc = 0;
    std::uint32_t gp = 0;
    std::uint32_t loadAddress = 0;
    std::uint32_t bssStart = 0;
    std::uint32_t bssSize = 0;
    std::uint32_t stackPointer = kDefaultStackTop;  // stack base + offset, or the default
    std::vector<std::uint8_t> program;
};

// Reads a PS-X EXE and checks that the program, its bss, its entry point and
// its stack all lie in main RAM above the first 64 KiB. On failure `error`
// holds one line for the user and `image` is untouched.
bool ParseExe(std::span<const std::uint8_t> file, ExeImage& image, std::string& error);

}  // namespace tavik::sim
