/*
 * Any stored target value except Ports gives a simulated console with a Caetla cartridge at the
 * stored port base, owned by port_ while sim_ points at it. Ports opens the I/O ports at that base
 * and falls back to a port that never answers.
 */
#include "app/gui/link_target.h"

#include "link/link.h"
#include "link/port_backend_x86.h"
#include "sim/simulated_console.h"

namespace tavik::gui {

LinkTarget::LinkTarget(const Profile& profile, Clock& clock, std::string& error) {
    const auto base = static_cast<std::uint16_t>(profile.getInt("TVK", "Port", kDefaultPortBase));
    if (profile.getInt("TVK", kTargetKey, 0) == static_cast<int>(TargetKind::Ports)) {
        port_ = X86PortIo::Open(base, error);
        if (!port_) port_ = std::make_unique<AbsentPortIo>();
        return;
    }
    sim::ConsoleOptions options;
    options.portBase = base;
    options.caetla = true;
    auto console = std::make_unique<sim::SimulatedConsole>(clock, options);
    sim_ = console.get();
    port_ = std::move(console);
}

LinkTarget::~LinkTarget() = default;

}  // namespace tavik::gui
