/*
 * Helpers for the simulator tests that build a PS-X EXE image from instruction words, read bytes
 * and words from guest memory, and name the breakpoint control words. MakeExe writes the header
 * fields little-endian through PutLe32 at fixed offsets and places the code at 0x800; the control
 * words combine kBreak flags from the machine header.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/machine.h"

namespace tavik::sim::test {

// Stores the value low byte first at offset through offset+3, with no bounds check, so the caller
// must size the vector first.
inline void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The defaults load the code at 0x80010000 and start it there, with gp at 0x80018000 and the bss
// and stack fields zero.
struct ExeLayout {
    std::uint32_t loadAddress = 0x80010000;
    std::uint32_t pc = 0x80010000;
    std::uint32_t gp = 0x80018000;
    std::uint32_t bssStart = 0;
    std::uint32_t bssSize = 0;
    std::uint32_t stackBase = 0;
    std::uint32_t stackOffset = 0;
};

// A PS-X EXE holding `code`, laid out as the console's loader expects it.
inline std::vector<std::uint8_t> MakeExe(const std::vector<std::uint32_t>& code,
                                         const ExeLayout& layout = {}) {
    // The header fills the first 0x800 bytes and the code follows; 15 words give 60 bytes and a
    // file of 0x83C bytes, with 60 stored at 0x1C.
    std::vector<std::uint8_t> file(0x800 + code.size() * 4, 0);
    const std::string magic = "PS-X EXE";
    std::copy(magic.begin(), magic.end(), file.begin());
    PutLe32(file, 0x10, layout.pc);
    PutLe32(file, 0x14, layout.gp);
    PutLe32(file, 0x18, layout.loadAddress);
    PutLe32(file, 0x1C, static_cast<std::uint32_t>(code.size() * 4));
    PutLe32(file, 0x28, layout.bssStart);
    PutLe32(file, 0x2C, layout.bssSize);
    PutLe32(file, 0x30, layout.stackBase);
    PutLe32(file, 0x34, layout.stackOffset);
    for (std::size_t i = 0; i < code.size(); ++i) PutLe32(file, 0x800 + 4 * i, code[i]);
    return file;
}

inline std::uint32_t ReadWord(Machine& machine, std::uint32_t address) {
    std::uint32_t value = 0;
    machine.Memory().Read32(address, value);
    return value;
}

inline std::uint8_t ReadByte(Machine& machine, std::uint32_t address) {
    std::uint8_t value = 0;
    machine.Memory().Read8(address, value);
    return value;
}

// Only the enable bits and no condition bit, so nothing can fire; a write break also needs
// kBreakDataAccess, as kWriteOnly sets.
inline constexpr std::uint32_t kDisarmed = kBreakEnables;
inline constexpr std::uint32_t kExecuteOnly = kBreakEnables | kBreakExecute;
inline constexpr std::uint32_t kWriteOnly = kBreakEnables | kBreakDataAccess | kBreakDataWrite;
inline constexpr std::uint32_t kReadOnly = kBreakEnables | kBreakDataAccess | kBreakDataRead;

}  // namespace tavik::sim::test
