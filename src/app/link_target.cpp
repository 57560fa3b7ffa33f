#include "app/link_target.h"

#include "link/port_backend_x86.h"
#include "sim/simulated_console.h"

namespace tavik {

LinkTarget::LinkTarget(Clock& clock, std::uint16_t portBase) {
    sim::ConsoleOptions options;
    options.portBase = portBase;
    options.caetla = true;
    sim_ = std::make_unique<sim::SimulatedConsole>(clock, options);
}

LinkTarget::~LinkTarget() = default;

bool LinkTarget::Select(TargetKind kind, std::uint16_t portBase, std::string& error) {
    kind_ = kind;
    // Ports opened once stay open; a refusal is tried again at the next choice.
    if (kind == TargetKind::Simulated || dynamic_cast<X86PortIo*>(ports_.get()) != nullptr)
        return true;
    ports_ = X86PortIo::Open(portBase, error);
    if (ports_) return true;
    ports_ = std::make_unique<AbsentPortIo>();
    return false;
}

PortIo& LinkTarget::port() {
    if (kind_ == TargetKind::Ports) return *ports_;
    return *sim_;
}

}  // namespace tavik
