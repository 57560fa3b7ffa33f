#include "app/link_target.h"

#include "link/port_backend_x86.h"
#include "sim/simulated_console.h"

namespace tavik {

PortOpener HardwarePorts() {
    return [](std::uint16_t portBase, std::string& error) -> std::unique_ptr<PortIo> {
        return X86PortIo::Open(portBase, error);
    };
}

LinkTarget::LinkTarget(Clock& clock, std::uint16_t portBase, PortOpener openPorts)
    : openPorts_(std::move(openPorts)), absent_(std::make_unique<AbsentPortIo>()) {
    sim::ConsoleOptions options;
    options.portBase = portBase;
    options.caetla = true;
    sim_ = std::make_unique<sim::SimulatedConsole>(clock, options);
}

LinkTarget::~LinkTarget() = default;

PortIo* LinkTarget::Backend(TargetKind kind, std::uint16_t portBase, std::string& error) {
    if (kind == TargetKind::Simulated) return sim_.get();
    // Ports opened once stay open; a refusal is tried again the next time.
    if (!ports_) ports_ = openPorts_(portBase, error);
    return ports_.get();
}

bool LinkTarget::Select(TargetKind kind, std::uint16_t portBase, std::string& error) {
    kind_ = kind;
    return Backend(kind, portBase, error) != nullptr;
}

PortIo& LinkTarget::port() {
    if (kind_ == TargetKind::Simulated) return *sim_;
    // Refused ports: a card that never answers, so every command fails as unplugged.
    return ports_ ? *ports_ : *absent_;
}

}  // namespace tavik
