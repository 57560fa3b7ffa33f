/*
 * Checks a PS-X EXE held in memory and builds an ExeImage from it. The header's little-endian
 * words are read at fixed offsets. Then the size, the file's length, the load range, the bss
 * range, the entry point and the stack are checked in that order, and the first failure is
 * reported as one line of text. The result is built in a local and moved into `image` only after
 * every check passes.
 */
#include "sim/exe_loader.h"

#include <algorithm>
#include <string_view>

#include "numbers/hex_digits.h"
#include "protocol/little_endian.h"
#include "sim/memory_map.h"

namespace tavik::sim {

namespace {

constexpr std::string_view kMagic = "PS-X EXE";

// Every offset passed in lies inside the 2048-byte header, which the size check has already
// guaranteed is present.
std::uint32_t ReadLe32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return LoadLittle32(bytes.data() + offset);
}

// True when [address, address + size) lies in main RAM above the reserved
// first 64 KiB, within one of the three segments that show it (ku, k0, k1).
bool InProgramRam(std::uint32_t address, std::uint64_t size) {
    // The top three address bits select the segment: 0, 4 and 5 map RAM through their low 29 bits.
    // For example, 0x80010000 is segment 4 with physical address 0x10000, which passes when the
    // size fits.
    const std::uint32_t segment = address >> 29;
    if (segment != 0 && segment != 4 && segment != 5) return false;
    const std::uint64_t phys = MemoryMap::Physical(address);
    return phys >= kFirstProgramAddress && phys + size <= MemoryMap::kRamSize;
}

// The end is inclusive (address + size - 1). Both callers pass a nonzero size.
std::string RangeText(std::uint32_t address, std::uint32_t size) {
    return "0x" + Hex8Digits(address) + "-0x" +
           Hex8Digits(static_cast<std::uint32_t>(address + size - 1));
}

}  // namespace

bool ParseExe(std::span<const std::uint8_t> file, ExeImage& image, std::string& error) {
    if (file.size() < kExeHeaderSize) {
        error = "not a PS-X EXE: the file has " + std::to_string(file.size()) +
                " bytes, less than its 2048-byte header";
        return false;
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
        error = "not a PS-X EXE: the file does not start with \"PS-X EXE\"";
        return false;
    }
    ExeImage parsed;
    parsed.pc = ReadLe32(file, 0x10);
    parsed.gp = ReadLe32(file, 0x14);
    parsed.loadAddress = ReadLe32(file, 0x18);
    const std::uint32_t size = ReadLe32(file, 0x1C);
    parsed.bssStart = ReadLe32(file, 0x28);
    parsed.bssSize = ReadLe32(file, 0x2C);
    const std::uint32_t stackBase = ReadLe32(file, 0x30);
    const std::uint32_t stackOffset = ReadLe32(file, 0x34);

    if (size == 0) {
        error = "the PS-X EXE holds no program (its size field is 0)";
        return false;
    }
    // The earlier header check keeps this subtraction from wrapping, and comparing this way avoids
    // overflow in kExeHeaderSize + size.
    if (file.size() - kExeHeaderSize < size) {
        error = "the PS-X EXE is cut short: its header announces " + std::to_string(size) +
                " program bytes, the file holds " + std::to_string(file.size() - kExeHeaderSize);
        return false;
    }
    if (!InProgramRam(parsed.loadAddress, size)) {
        error = "the PS-X EXE loads at " + RangeText(parsed.loadAddress, size) +
                ", outside main RAM above its first 64 KiB";
        return false;
    }
    // An empty bss is not checked, so its start address may be anything.
    if (parsed.bssSize != 0 && !InProgramRam(parsed.bssStart, parsed.bssSize)) {
        error = "the PS-X EXE clears " + RangeText(parsed.bssStart, parsed.bssSize) +
                ", outside main RAM above its first 64 KiB";
        return false;
    }
    if ((parsed.pc & 3) != 0 || !InProgramRam(parsed.pc, 4)) {
        error = "the PS-X EXE starts at 0x" + Hex8Digits(parsed.pc) +
                ", not an instruction in main RAM";
        return false;
    }
    if (stackBase != 0) {
        parsed.stackPointer = stackBase + stackOffset;
        // The sum is redone in 64 bits to catch a stack top that wrapped past 2^32 into a small
        // address. The word below the top is checked because the first push stores there: base
        // 0x801FFF00 plus offset 0xF0 gives 0x801FFFF0, and 0x801FFFEC must be in program RAM.
        const bool wraps = std::uint64_t{stackBase} + stackOffset > 0xFFFFFFFFu;
        if (wraps || !InProgramRam(parsed.stackPointer - 4, 4)) {
            error = "the PS-X EXE puts its stack at 0x" + Hex8Digits(parsed.stackPointer) +
                    ", outside main RAM above its first 64 KiB";
            return false;
        }
    }
    // Exactly `size` bytes after the header are copied; any bytes past them are ignored.
    const auto program = file.subspan(kExeHeaderSize, size);
    parsed.program.assign(program.begin(), program.end());
    image = std::move(parsed);
    return true;
}

}  // namespace tavik::sim
