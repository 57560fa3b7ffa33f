/*
 * Implements the simulator's controller, frame counter and text screen as one IoDevice. Loads and
 * stores in the I/O window reach ioRead and ioWrite as offsets from MemoryMap::kIoBase, which are
 * matched against each device's offset. Screen bytes are kept row by row, 40 per row, and
 * ScreenText turns them into printable lines. Reading the controller hands over and clears the
 * presses that SetButtons has collected since the last read.
 */
#include "sim/devices.h"

namespace tavik::sim {

namespace {
constexpr std::uint32_t kControllerOffset = kControllerAddress - MemoryMap::kIoBase;
constexpr std::uint32_t kFrameCounterOffset = kFrameCounterAddress - MemoryMap::kIoBase;
constexpr std::uint32_t kScreenOffset = kScreenAddress - MemoryMap::kIoBase;
constexpr std::uint32_t kScreenBytes = kScreenColumns * kScreenRows;
}  // namespace

Devices::Devices() {
    Reset();
}

void Devices::Reset() {
    screen_.fill(' ');
    frames_ = 0;
}

std::string Devices::ScreenText() const {
    std::string text;
    text.reserve(kScreenBytes + kScreenRows);
    for (int row = 0; row < kScreenRows; ++row) {
        if (row > 0) text += '\n';
        for (int column = 0; column < kScreenColumns; ++column) {
            const std::uint8_t c = screen_[row * kScreenColumns + column];
            text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
        }
    }
    return text;
}

bool Devices::ioRead(std::uint32_t offset, int width, std::uint32_t& value) {
    if (offset == kControllerOffset && width <= 2) {
        // Unread presses are ORed in and then cleared, so a press released before the game looked
        // still shows exactly once: Cross pressed and released gives buttons_ 0 and unread_ 0x10,
        // so this read returns 0x10 and the next returns 0.
        value = buttons_ | unread_;
        unread_ = 0;
        return true;
    }
    if (offset == kFrameCounterOffset && width == 4) {
        value = frames_;
        return true;
    }
    // The whole access must fit inside the screen: a halfword at its last byte fails here and
    // becomes a bus error. Bytes combine little-endian, so the lowest offset lands in the low
    // bits.
    if (offset >= kScreenOffset && offset + width <= kScreenOffset + kScreenBytes) {
        value = 0;
        for (int i = 0; i < width; ++i)
            value |= std::uint32_t{screen_[offset - kScreenOffset + i]} << (8 * i);
        return true;
    }
    return false;  // nothing answers there: a bus error
}

bool Devices::ioWrite(std::uint32_t offset, int width, std::uint32_t value) {
    // The read-only registers ignore writes, like most hardware does.
    if (offset == kControllerOffset || offset == kFrameCounterOffset) return true;
    if (offset >= kScreenOffset && offset + width <= kScreenOffset + kScreenBytes) {
        for (int i = 0; i < width; ++i)
            screen_[offset - kScreenOffset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        return true;
    }
    return false;
}

}  // namespace tavik::sim
