#include "app/link_target.h"

#include "gdbremote/gdb_backend.h"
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
    if (kind == TargetKind::Gdb) {
        error = "a debugger stub has no I/O ports";
        return nullptr;
    }
    // Ports opened once stay open; a refusal is tried again the next time.
    if (!ports_) ports_ = openPorts_(portBase, error);
    return ports_.get();
}

bool LinkTarget::Select(TargetKind kind, std::uint16_t portBase, std::string& error) {
    kind_ = kind;
    // A stub left behind lets its target go (it detaches); a new choice connects afresh.
    gdb_.reset();
    if (kind == TargetKind::Gdb) {
        gdb_ = ConnectGdb(gdbEndpoint_.address, gdbEndpoint_.ramBase, error);
        return gdb_ != nullptr;
    }
    return Backend(kind, portBase, error) != nullptr;
}

CommandBackend* LinkTarget::remote() {
    return kind_ == TargetKind::Gdb ? gdb_.get() : nullptr;
}

PortIo& LinkTarget::port() {
    if (kind_ == TargetKind::Simulated) return *sim_;
    // The stub takes every command; an unconnected one leaves a card that never answers.
    if (kind_ == TargetKind::Gdb) return *absent_;
    // Refused ports: a card that never answers, so every command fails as unplugged.
    return ports_ ? *ports_ : *absent_;
}

}  // namespace tavik
