#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdbserve/gdb_requests.h"
#include "gdbserve/server_channel.h"
#include "gdbwire/byte_stream.h"

namespace tavik::sim {
class SimulatedConsole;
}

namespace tavik::gdbserve {

// One debugger on one connection. It holds the game from the start; the
// game runs while the debugger lets it ("c") and is held again at a stop:
// one of the debugger's points, a step, or Ctrl-C. When the session ends,
// however it ends, the points are gone and the game runs on. It never waits
// on the debugger, however slowly that one reads or acknowledges.
class GdbSession {
  public:
    // The most requests one poll answers: a debugger that sends many at once
    // cannot keep the caller (gdb sends one and waits for its reply).
    static constexpr int kRequestsPerPoll = 16;

    enum class End : std::uint8_t { None, Detached, Killed, Dropped };

    GdbSession(sim::SimulatedConsole& console, std::unique_ptr<ByteStream> stream);
    ~GdbSession();
    GdbSession(const GdbSession&) = delete;
    GdbSession& operator=(const GdbSession&) = delete;

    // Answers what came within `waitMs` (0: only what is there), lets the
    // console catch up with its clock while the game runs, reports a stop,
    // and sends what the connection takes of the replies.
    void Poll(int waitMs);

    End Ended() const { return end_; }
    bool GameRunning() const { return mode_ == Mode::Running; }

  private:
    enum class Mode : std::uint8_t { Halted, Running, Stepping };

    void Handle(const ServerChannel::Incoming& incoming);
    void Interrupt();
    void TryStep();
    void ReportStop(int signal, const std::optional<sim::BreakHit>& hit);
    void Finish(End end);

    sim::SimulatedConsole& console_;
    std::unique_ptr<ByteStream> stream_;
    ServerChannel channel_;
    GdbRequests requests_;
    Mode mode_ = Mode::Halted;
    End end_ = End::None;
};

}  // namespace tavik::gdbserve
