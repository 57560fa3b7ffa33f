#pragma once

// The link card as the PC sees it, passed through to the card behind (the
// simulated console, usually) with every access counted and the bytes kept
// both ways. Header-only, so the fuzz and benchmark programs use it too.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/port_io.h"

namespace tavik::test {

class CountingPort final : public PortIo {
  public:
    explicit CountingPort(PortIo& inner) : inner_(inner) {}
    std::uint8_t in(std::uint16_t port) override {
        ++accesses;
        const std::uint8_t value = inner_.in(port);
        replies.push_back(value);
        return value;
    }
    void out(std::uint16_t port, std::uint8_t value) override {
        ++accesses;
        written.emplace_back(port, value);
        inner_.out(port, value);
    }

    std::size_t accesses = 0;
    std::vector<std::uint8_t> replies;                            // what every in() read
    std::vector<std::pair<std::uint16_t, std::uint8_t>> written;  // every out(), in order

  private:
    PortIo& inner_;
};

}  // namespace tavik::test
