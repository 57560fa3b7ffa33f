#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/port_io.h"

namespace tavik {

namespace sim {
class SimulatedConsole;
}
class CommandBackend;
class GdbBackend;

// ("TVK","Target"): which console the program talks to.
inline constexpr const char* kTargetKey = "Target";
enum class TargetKind : int { Simulated = 0, Ports = 1, Gdb = 2 };

// ("TVK","GdbAddress") and ("TVK","GdbRamBase"): the debugger stub of the GDB target.
inline constexpr const char* kGdbAddressKey = "GdbAddress";
inline constexpr const char* kGdbRamBaseKey = "GdbRamBase";
inline constexpr const char* kDefaultGdbAddress = "localhost:3333";

struct GdbEndpoint {
    std::string address = kDefaultGdbAddress;  // HOST:PORT
    std::uint32_t ramBase = 0x80000000;        // where the stub keeps main RAM
};

// Opens the link card's ports; nullptr with `error` set when refused.
using PortOpener =
    std::function<std::unique_ptr<PortIo>(std::uint16_t portBase, std::string& error)>;

// The x86 I/O ports (X86PortIo).
PortOpener HardwarePorts();

// Owns the backends the link can talk through: the simulated console
// (always there, so its window can stay open), the link card's ports
// (opened when first needed) and a debugger stub (connected when chosen).
class LinkTarget {
  public:
    LinkTarget(Clock& clock, std::uint16_t portBase, PortOpener openPorts = HardwarePorts());
    ~LinkTarget();

    // Switches to `kind`. Choosing the ports opens them, choosing the stub
    // connects to it (anew each time); when that is refused `error` says why
    // and the link talks to a card that never answers. Returns false then.
    bool Select(TargetKind kind, std::uint16_t portBase, std::string& error);

    // Where the GDB target's stub is; takes effect at the next Select.
    void SetGdbEndpoint(const GdbEndpoint& endpoint) { gdbEndpoint_ = endpoint; }
    const GdbEndpoint& gdbEndpoint() const { return gdbEndpoint_; }

    // The port backend of `kind` without switching to it (the ports are
    // opened if they are not yet). Null with `error` set when the ports are
    // refused, or for the stub, which has no ports.
    PortIo* Backend(TargetKind kind, std::uint16_t portBase, std::string& error);

    TargetKind kind() const { return kind_; }
    PortIo& port();
    // The stub the link hands its commands to; null unless it is the target.
    CommandBackend* remote();
    sim::SimulatedConsole& simConsole() { return *sim_; }

  private:
    std::unique_ptr<sim::SimulatedConsole> sim_;
    PortOpener openPorts_;
    std::unique_ptr<PortIo> ports_;  // null until opened
    std::unique_ptr<PortIo> absent_;
    GdbEndpoint gdbEndpoint_;
    std::unique_ptr<GdbBackend> gdb_;  // null until connected
    TargetKind kind_ = TargetKind::Simulated;
};

}  // namespace tavik
