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

// ("TVK","Target"): which console the program talks to.
inline constexpr const char* kTargetKey = "Target";
enum class TargetKind : int { Simulated = 0, Ports = 1 };

// Opens the link card's ports; nullptr with `error` set when refused.
using PortOpener =
    std::function<std::unique_ptr<PortIo>(std::uint16_t portBase, std::string& error)>;

// The x86 I/O ports (X86PortIo).
PortOpener HardwarePorts();

// Owns the port backends the link can talk through: the simulated console
// (always there, so its window can stay open) and the link card's ports
// (opened when first needed).
class LinkTarget {
  public:
    LinkTarget(Clock& clock, std::uint16_t portBase, PortOpener openPorts = HardwarePorts());
    ~LinkTarget();

    // Switches to `kind`. Choosing the ports opens them; when that is refused
    // `error` says why and the link talks to a card that never answers.
    // Returns false in that case.
    bool Select(TargetKind kind, std::uint16_t portBase, std::string& error);

    // The backend of `kind` without switching to it (the ports are opened
    // if they are not yet). Null with `error` set when the ports are refused.
    PortIo* Backend(TargetKind kind, std::uint16_t portBase, std::string& error);

    TargetKind kind() const { return kind_; }
    PortIo& port();
    sim::SimulatedConsole& simConsole() { return *sim_; }

  private:
    std::unique_ptr<sim::SimulatedConsole> sim_;
    PortOpener openPorts_;
    std::unique_ptr<PortIo> ports_;  // null until opened
    std::unique_ptr<PortIo> absent_;
    TargetKind kind_ = TargetKind::Simulated;
};

}  // namespace tavik
