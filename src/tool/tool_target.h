#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/command_backend.h"
#include "platform/clock.h"
#include "platform/port_io.h"

namespace tavik::tool {

struct ToolOptions {
    enum class Target { Sim, Ports, Gdb };
    Target target = Target::Sim;
    std::uint16_t port = 0x310;
    bool caetla = false;
    // Simulated console only.
    std::optional<std::uint32_t> runMs;
    bool noGame = false;
    std::string exePath;
    // Debugger stub only: where it listens and where it keeps main RAM.
    std::string gdbAddress;
    std::uint32_t gdbRamBase = 0x80000000;
    // serve: the loopback port a debugger attaches to (0: any free port).
    std::optional<std::uint16_t> gdbListen;
};

// True when the options cannot go together (a usage error); `error` says why.
bool OptionsConflict(const ToolOptions& options, std::string& error);

// The console behind the options: the simulated console or the link card's
// ports. Returns nullptr with a one-line `error` when it cannot be had (a file
// error reads "MESSAGE: PATH"). `clock` is the simulated console's own time:
// it runs the game whenever the clock has moved on since the console last
// looked, so a clock that stands still leaves it exactly --run MS in.
// The ports of a stub target are a card that never answers: every command
// goes to the stub (see OpenRemote).
std::unique_ptr<PortIo> OpenTarget(const ToolOptions& options, Clock& clock, std::string& error);

// The debugger stub of --target gdb, connected and negotiated; null with a
// one-line `error` when it cannot be reached.
std::unique_ptr<CommandBackend> OpenRemote(const ToolOptions& options, std::string& error);

}  // namespace tavik::tool
