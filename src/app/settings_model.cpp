/*
 * Converts between the link's fields and the CommSettings edited by the dialog, and applies
 * accepted choices to the link and the LinkTarget. It also checks the GDB stub fields as typed and
 * probes the four port bases for a console. Applying sets the port base and cart flag first, then
 * moves the simulated card to that base, switches the target, and rewires the link's port and
 * remote to whatever the target now holds.
 */
#include "app/settings_model.h"

#include "gdbwire/tcp_stream.h"
#include "numbers/hex_address.h"
#include "sim/simulated_console.h"

namespace tavik {

// A linear search: 0x320 gives 2, and 0x305 gives -1.
int PortIndexOf(std::uint16_t base) {
    for (std::size_t i = 0; i < kPortBases.size(); ++i)
        if (kPortBases[i] == base) return static_cast<int>(i);
    return -1;
}

CommSettings CurrentCommSettings(const AppContext& context, const LinkTarget* target) {
    CommSettings settings;
    settings.portIndex = PortIndexOf(context.link.portBase);
    settings.cartType = context.link.isCaetla ? 1 : 0;
    if (target != nullptr) {
        settings.target = target->kind();
        settings.gdb = target->gdbEndpoint();
    }
    return settings;
}

bool ApplyCommSettings(AppContext& context, LinkTarget* target, const CommSettings& settings,
                       std::string& error) {
    CLink& link = context.link;
    // An index outside 0 to 3, -1 included, keeps the current base.
    if (settings.portIndex >= 0 && settings.portIndex < static_cast<int>(kPortBases.size()))
        link.portBase = kPortBases[static_cast<std::size_t>(settings.portIndex)];
    if (settings.cartType >= 0) link.isCaetla = settings.cartType;
    // With no target, only the link's own fields change.
    if (target == nullptr) return true;
    // The simulated card sits wherever the user puts the link's port.
    target->simConsole().SetPortBase(link.portBase);
    target->SetGdbEndpoint(settings.gdb);
    link.SetRemote(nullptr);  // the old stub goes away in Select
    const bool opened = target->Select(settings.target, link.portBase, error);
    // The port is rewired even when Select fails; port() then hands back a card that never
    // answers.
    link.SetPortIo(target->port());
    link.SetRemote(target->remote());
    return opened;
}

int AutoDetectPort(CLink& link) {
    const std::uint16_t remembered = link.portBase;
    int found = -1;
    // The loop stops at the first base that answers: if 0x310 does, found is 1, and 0x320 and
    // 0x330 are never asked.
    for (std::size_t i = 0; i < kPortBases.size() && found < 0; ++i) {
        link.portBase = kPortBases[i];
        if (link.QueryStatus(true) != -1) found = static_cast<int>(i);
    }
    // The program's own base is put back even when a console was found.
    link.portBase = remembered;
    return found;
}

bool ParseGdbEndpoint(const std::string& address, const std::string& ramBase, GdbEndpoint& endpoint,
                      std::string& error) {
    std::string host;
    std::uint16_t port = 0;
    if (!SplitHostPort(address, host, port, error)) {
        error = "GDB stub: " + error;
        return false;
    }
    const ParsedAddress base = ParseHexAddress(ramBase);
    // A word address has its two low bits clear, so 80000002 is rejected.
    if (base.status != ParseStatus::Ok || (base.value & 3) != 0) {
        error = "RAM base: a hexadecimal word address such as 80000000";
        return false;
    }
    // The address is kept exactly as typed, not split into host and port.
    endpoint.address = address;
    endpoint.ramBase = base.value;
    return true;
}

int AutoDetectPort(AppContext& context, LinkTarget* target, TargetKind chosen, std::string& error) {
    if (target == nullptr) return AutoDetectPort(context.link);
    PortIo* backend = target->Backend(chosen, context.link.portBase, error);
    if (backend == nullptr) return -1;
    // The probe uses a link of its own, so the program's link, port and remote stay as they were.
    CLink probe(*backend, context.clock);
    probe.portBase = context.link.portBase;
    return AutoDetectPort(probe);
}

}  // namespace tavik
