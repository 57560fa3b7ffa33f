#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gdbserve/gdb_session.h"
#include "gdbwire/byte_stream.h"

namespace tavik::sim {
class SimulatedConsole;
}

namespace tavik::gdbserve {

// Where debuggers come from: the loopback listener, or a test's script.
class ConnectionSource {
  public:
    virtual ~ConnectionSource() = default;
    // The next connection within `timeoutMs` (0: one already waiting), else null.
    virtual std::unique_ptr<ByteStream> Accept(int timeoutMs) = 0;
};

// A GDB remote-protocol server for the simulated console, one debugger at a
// time (one who comes meanwhile is turned away), polled from the caller's
// loop or timer without threads.
class GdbServer {
  public:
    GdbServer(sim::SimulatedConsole& console, std::unique_ptr<ConnectionSource> connections);
    ~GdbServer();
    GdbServer(const GdbServer&) = delete;
    GdbServer& operator=(const GdbServer&) = delete;

    // Listens on 127.0.0.1:port (0: any free port, see Port()); null with a
    // one-line `error` when the port cannot be had.
    static std::unique_ptr<GdbServer> Listen(sim::SimulatedConsole& console, std::uint16_t port,
                                             std::string& error);
    std::uint16_t Port() const { return port_; }

    // Takes a debugger that is waiting, answers it, runs the console while
    // the debugger has the game running. Waits up to `waitMs` for something
    // to do (0 never blocks: a GUI timer's call).
    void Poll(int waitMs = 0);

    bool DebuggerAttached() const { return session_ != nullptr; }
    // How the last debugger left, once (None while one is attached).
    GdbSession::End TakeSessionEnd();

  private:
    sim::SimulatedConsole& console_;
    std::unique_ptr<ConnectionSource> connections_;
    std::unique_ptr<GdbSession> session_;
    std::unique_ptr<ByteStream> next_;  // came as the last debugger left
    GdbSession::End lastEnd_ = GdbSession::End::None;
    std::uint16_t port_ = 0;
};

}  // namespace tavik::gdbserve
