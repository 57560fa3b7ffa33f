#pragma once

// A simulated console in real time served by its GDB server on loopback, on
// a thread of its own: an emulator's stub, as far as a client can tell. The
// console is the test's to look at once Stop() has ended the thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "gdbserve/gdb_server.h"
#include "platform/clock.h"
#include "sim/simulated_console.h"

namespace tavik::test {

class ServedConsole {
  public:
    ServedConsole() {
        console.RunFor(200);
        std::string error;
        server_ = gdbserve::GdbServer::Listen(console, 0, error);
        if (server_ == nullptr) {
            ADD_FAILURE() << error;
            return;
        }
        serving_ = std::thread([this] {
            while (!stop_) server_->Poll(5);
        });
    }
    ~ServedConsole() { Stop(); }

    std::string Address() const {
        return "127.0.0.1:" + std::to_string(server_ ? server_->Port() : 0);
    }
    void Stop() {
        stop_ = true;
        if (serving_.joinable()) serving_.join();
    }

    SteadyClock clock;
    sim::SimulatedConsole console{clock};

  private:
    std::unique_ptr<gdbserve::GdbServer> server_;
    std::thread serving_;
    std::atomic<bool> stop_{false};
};

}  // namespace tavik::test
