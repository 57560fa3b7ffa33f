#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/port_io.h"
#include "platform/profile.h"

namespace tavik::sim {
class SimulatedConsole;
}

namespace tavik::gui {

// Which console the program talks to: ("TVK","Target") 0 = the simulated
// console (with a Caetla cartridge), 1 = the link card on the I/O ports.
inline constexpr const char* kTargetKey = "Target";
enum class TargetKind : int { Simulated = 0, Ports = 1 };

// Owns the port backend the link talks through.
class LinkTarget {
public:
    // Opens the target the profile names. When the ports cannot be opened,
    // `error` says why and the target is a card that never answers.
    LinkTarget(const Profile& profile, Clock& clock, std::string& error);
    ~LinkTarget();

    PortIo& port() { return *port_; }
    sim::SimulatedConsole* simConsole() const { return sim_; }

private:
    std::unique_ptr<PortIo> port_;
    sim::SimulatedConsole* sim_ = nullptr;  // points into port_ when simulated
};

}  // namespace tavik::gui
