#pragma once

#include <cstdint>
#include <vector>

#include "platform/port_io.h"

namespace tavik::test {

// The PC's side of the link, byte by byte and without any checks of its own,
// so a test can send exactly the bytes it wants and see every reply.
class RawPc {
  public:
    explicit RawPc(PortIo& port, std::uint16_t base = 0x310) : port_(port), base_(base) {}

    std::uint8_t Exchange(std::uint8_t value) {
        port_.out(base_, value);
        return port_.in(base_);
    }
    std::uint8_t Peek() { return port_.in(base_); }
    std::uint8_t Status() { return port_.in(static_cast<std::uint16_t>(base_ + 2)); }

    void SendWord(std::uint32_t word) {
        for (int shift = 24; shift >= 0; shift -= 8)
            Exchange(static_cast<std::uint8_t>(word >> shift));
    }
    std::uint32_t ReceiveWord() {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) word = (word << 8) | Exchange(0x00);
        return word;
    }
    std::vector<std::uint8_t> Receive(std::size_t count) {
        std::vector<std::uint8_t> bytes(count);
        for (auto& b : bytes) b = Exchange(0x00);
        return bytes;
    }
    // Handshake and command byte; true when the replies were 'd' and 'o'.
    bool Command(std::uint8_t code) {
        const bool d = Exchange(0x69) == 0x64;
        const bool o = Exchange(0x6E) == 0x6F;
        Exchange(code);
        return d && o;
    }
    std::uint32_t QueryStatus() {
        Command(0x07);
        return ReceiveWord();
    }

  private:
    PortIo& port_;
    std::uint16_t base_;
};

}  // namespace tavik::test
