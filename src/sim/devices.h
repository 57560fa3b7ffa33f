#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "sim/memory_map.h"

namespace tavik::sim {

// Controller word: one bit per pressed button.
enum ButtonBit : std::uint16_t {
    kButtonUp = 1u << 0,
    kButtonDown = 1u << 1,
    kButtonLeft = 1u << 2,
    kButtonRight = 1u << 3,
    kButtonCross = 1u << 4,
    kButtonCircle = 1u << 5,
    kButtonSquare = 1u << 6,
    kButtonTriangle = 1u << 7,
    kButtonStart = 1u << 8,
    kButtonSelect = 1u << 9,
};

// The simulator's own devices in the I/O window (not a real console's
// hardware): programs reach them with ordinary loads and stores.
inline constexpr std::uint32_t kControllerAddress = 0x1F802000;    // 16 bits, read only
inline constexpr std::uint32_t kFrameCounterAddress = 0x1F802004;  // 32 bits, read only
inline constexpr std::uint32_t kScreenAddress = 0x1F802800;        // one byte per character
inline constexpr int kScreenColumns = 40;
inline constexpr int kScreenRows = 12;

class Devices final : public IoDevice {
  public:
    Devices();

    // Screen blank and frame counter 0; the buttons belong to the player and stay.
    void Reset();
    void RaiseFrame() { ++frames_; }
    std::uint32_t Frames() const { return frames_; }
    // A press the game has not read yet stays in the controller word until it
    // has: a click shorter than a frame (the console runs only when looked
    // at) still reaches the game.
    void SetButtons(std::uint16_t pressed) {
        unread_ |= static_cast<std::uint16_t>(pressed & ~buttons_);
        buttons_ = pressed;
    }
    std::uint16_t Buttons() const { return buttons_; }
    // 12 lines of 40 characters, '\n' between lines; bytes outside printable ASCII show as blanks.
    std::string ScreenText() const;

    bool ioRead(std::uint32_t offset, int width, std::uint32_t& value) override;
    bool ioWrite(std::uint32_t offset, int width, std::uint32_t value) override;

  private:
    std::array<std::uint8_t, kScreenColumns * kScreenRows> screen_{};
    std::uint16_t buttons_ = 0;
    std::uint16_t unread_ = 0;  // pressed since the game's last read
    std::uint32_t frames_ = 0;
};

}  // namespace tavik::sim
