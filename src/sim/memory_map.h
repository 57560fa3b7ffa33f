#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace tavik::sim {

// Memory-mapped devices of the simulator (controller, text screen, ...) answer
// in the I/O window 0x1F801000-0x1F802FFF.
class IoDevice {
  public:
    virtual ~IoDevice() = default;
    // `offset` is the physical address minus kIoBase; width is 1, 2 or 4.
    // Return false for a bus error.
    virtual bool ioRead(std::uint32_t offset, int width, std::uint32_t& value) = 0;
    virtual bool ioWrite(std::uint32_t offset, int width, std::uint32_t value) = 0;
};

// The console's memory as the CPU and the cartridge see it: 2 MB main RAM at
// physical 0 (seen through the ku, k0 and k1 segments), the 512 KiB expansion
// ROM at 0x1F000000, the 1 KiB scratch pad at 0x1F800000, the I/O window and
// a 512 KiB BIOS area at 0x1FC00000 filled by this project.
class MemoryMap {
  public:
    static constexpr std::uint32_t kRamSize = 0x200000;
    static constexpr std::uint32_t kExpansionBase = 0x1F000000;
    static constexpr std::uint32_t kExpansionSize = 0x80000;
    static constexpr std::uint32_t kScratchBase = 0x1F800000;
    static constexpr std::uint32_t kScratchSize = 0x400;
    static constexpr std::uint32_t kIoBase = 0x1F801000;
    static constexpr std::uint32_t kIoSize = 0x2000;
    static constexpr std::uint32_t kBiosBase = 0x1FC00000;
    static constexpr std::uint32_t kBiosSize = 0x80000;

    MemoryMap();

    // Physical address of a CPU address in the ku, k0 or k1 segment.
    static constexpr std::uint32_t Physical(std::uint32_t address) { return address & 0x1FFFFFFF; }

    // Pointer to `length` bytes of plain memory at `address`, or nullptr when
    // the span leaves RAM, scratch pad, expansion ROM or BIOS (or is I/O).
    std::uint8_t* Span(std::uint32_t address, std::uint32_t length);

    // CPU accesses; false means a bus error. Widths 2 and 4 must be aligned by the caller.
    bool Read8(std::uint32_t address, std::uint8_t& value);
    bool Read16(std::uint32_t address, std::uint16_t& value);
    bool Read32(std::uint32_t address, std::uint32_t& value);
    bool Write8(std::uint32_t address, std::uint8_t value);
    bool Write16(std::uint32_t address, std::uint16_t value);
    bool Write32(std::uint32_t address, std::uint32_t value);

    void SetIoDevice(IoDevice* device) { io_ = device; }
    IoDevice* Io() const { return io_; }

    std::uint8_t* Ram() { return ram_.data(); }
    std::uint8_t* Scratch() { return scratch_.data(); }
    std::uint8_t* Bios() { return bios_.data(); }

    // Writes "Caetla" at 0x1F000041 (a Caetla cartridge) or clears it.
    void SetCaetlaSignature(bool present);

  private:
    template <typename T>
    bool Read(std::uint32_t address, T& value);
    template <typename T>
    bool Write(std::uint32_t address, T value);

    std::vector<std::uint8_t> ram_;
    std::vector<std::uint8_t> expansion_;
    std::vector<std::uint8_t> scratch_;
    std::vector<std::uint8_t> bios_;
    IoDevice* io_ = nullptr;
};

}  // namespace tavik::sim
