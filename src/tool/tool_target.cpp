#include "tool/tool_target.h"

#include "link/port_backend_x86.h"
#include "sim/simulated_console.h"

namespace tavik::tool {

std::unique_ptr<PortIo> OpenTarget(const ToolOptions& options, Clock& clock, std::string& error) {
    if (options.target == ToolOptions::Target::Ports) {
        if (options.runMs || options.noGame || !options.exePath.empty()) {
            error = "--run, --no-game and --exe need --target sim";
            return nullptr;
        }
        return X86PortIo::Open(options.port, error);
    }
    sim::ConsoleOptions consoleOptions;
    consoleOptions.portBase = options.port;
    consoleOptions.caetla = options.caetla;
    consoleOptions.gamePresent = !options.noGame;
    auto console = std::make_unique<sim::SimulatedConsole>(clock, consoleOptions);
    if (options.runMs) console->RunFor(*options.runMs);
    return console;
}

}  // namespace tavik::tool
