#pragma once

// A simulated console served by its GDB server on loopback, on a thread of its
// own, and a link connected to it: what the benchmarks over the remote
// protocol measure through.
#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gdbremote/gdb_backend.h"
#include "gdbserve/gdb_server.h"
#include "link/link.h"
#include "link/port_backend_x86.h"
#include "sim/simulated_console.h"

namespace tavik::bench {

// Runs `measure` on a link to `console`'s server; skips the benchmark with
// the reason when the server or the connection cannot be had.
inline void OverGdbLoopback(benchmark::State& state, Clock& clock, sim::SimulatedConsole& console,
                            const std::function<void(CLink& link)>& measure) {
    std::string error;
    auto server = gdbserve::GdbServer::Listen(console, 0, error);
    if (!server) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop) server->Poll(5);
    });
    if (auto backend =
            ConnectGdb("127.0.0.1:" + std::to_string(server->Port()), 0x80000000, error)) {
        AbsentPortIo noCard;
        CLink link{noCard, clock};
        link.SetRemote(backend.get());
        measure(link);
    } else {
        state.SkipWithError(error.c_str());
    }
    stop = true;
    serving.join();
}

}  // namespace tavik::bench
