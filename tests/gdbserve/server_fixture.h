#pragma once

// A GdbServer on the demo game, just started, with the debugger's side
// played through a scripted connection: no sockets, the console's own clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gdbserve/gdb_server.h"
#include "gdbwire/hex_text.h"
#include "platform/clock.h"
#include "scripted_connection.h"
#include "sim/machine.h"
#include "sim/simulated_console.h"

namespace tavik::gdbserve::test {

// Pieces of a request in one string (appended: GCC 12 misreads "..." + std::string).
template <typename... Parts>
std::string Cat(const Parts&... parts) {
    std::string text;
    (text += ... += parts);
    return text;
}

// "Z0,8001038c,4" and its kin.
inline std::string PointRequest(std::string_view type, std::uint32_t address,
                                std::uint32_t length) {
    return Cat(std::string(type), ",", HexNumber(address), ",", HexNumber(length));
}

// A poll answers what is there and returns: far within this even on a busy
// machine, and far below any wait on a debugger (seconds).
inline constexpr std::chrono::milliseconds kPollBound{250};

// One Poll(0), as the program's timer makes it; a failure when it kept its caller.
inline void PollWithinBound(GdbServer& server) {
    const auto start = std::chrono::steady_clock::now();
    server.Poll(0);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_LT(took, kPollBound) << "a poll kept its caller " << took.count() << " ms";
}

class GdbServerTest : public ::testing::Test {
  protected:
    GdbServerTest() { console.RunFor(200); }

    // A debugger connects (and the server takes it).
    std::shared_ptr<Wire> Attach() {
        wire = std::make_shared<Wire>();
        waiting->push_back(wire);
        server.Poll();
        return wire;
    }

    // One request and the payload of its one reply.
    std::string Ask(std::string_view request) {
        wire->SendPacket(request);
        server.Poll();
        const std::string bytes = wire->Take();
        const auto packets = Packets(bytes);
        EXPECT_EQ(packets.size(), 1u) << "after " << request << ": " << bytes;
        return packets.empty() ? std::string() : packets.front();
    }

    // Lets up to `ms` of console time pass, 10 ms between polls; the stop
    // reply that came meanwhile, if one did.
    std::optional<std::string> RunUntilStop(std::uint32_t ms) {
        for (std::uint32_t passed = 0; passed < ms; passed += 10) {
            clock.advance(10);
            server.Poll();
            const auto packets = Packets(wire->Take());
            if (!packets.empty()) return packets.back();
        }
        return std::nullopt;
    }

    sim::Machine& machine() { return console.GetMachine(); }
    std::uint8_t ByteAt(std::uint32_t address) {
        std::uint8_t value = 0;
        console.Memory().Read8(address, value);
        return value;
    }
    std::uint32_t WordAt(std::uint32_t address) {
        std::uint32_t value = 0;
        console.Memory().Read32(address, value);
        return value;
    }
    // The "25:XXXXXXXX;" field of a stop reply: the pc it reports.
    static std::optional<std::uint32_t> ReportedPc(const std::string& stop) {
        const auto at = stop.find(";25:");
        if (at == std::string::npos) return std::nullopt;
        return ParseLittleWordHex(std::string_view(stop).substr(at + 4, 8));
    }

    ManualClock clock;
    sim::SimulatedConsole console{clock};
    std::shared_ptr<std::deque<std::shared_ptr<Wire>>> waiting =
        std::make_shared<std::deque<std::shared_ptr<Wire>>>();
    GdbServer server{console, std::make_unique<ScriptedConnections>(waiting)};
    std::shared_ptr<Wire> wire;
};

}  // namespace tavik::gdbserve::test
