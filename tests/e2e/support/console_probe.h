#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavik::e2e {

// Console memory as the running program serves it to a debugger
// (`tavik --gdb-listen`): each read attaches, reads and detaches, so the game
// stops only for the moment of the read and plays on afterwards.
class ConsoleProbe {
  public:
    explicit ConsoleProbe(std::uint16_t port = 0) : port_(port) {}
    void SetPort(std::uint16_t port) { port_ = port; }
    std::uint16_t port() const { return port_; }

    std::optional<std::vector<std::uint8_t>> Read(std::uint32_t address, std::uint32_t count);
    // A little-endian value of 1, 2 or 4 bytes.
    std::optional<std::uint32_t> Value(std::uint32_t address, int width);
    // Why the last read failed.
    const std::string& error() const { return error_; }

  private:
    // Each read holds the game for a few of the server's polls: reads keep
    // this much apart so the game runs at its pace between them.
    static constexpr int kGapMs = 100;
    std::chrono::steady_clock::time_point lastRead_{};
    std::uint16_t port_;
    std::string error_;
};

}  // namespace tavik::e2e
