#include "tool/tool_target.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "link/port_backend_x86.h"
#include "sim/simulated_console.h"

namespace tavik::tool {

namespace {

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

}  // namespace

bool OptionsConflict(const ToolOptions& options, std::string& error) {
    if (options.target == ToolOptions::Target::Ports &&
        (options.runMs || options.noGame || !options.exePath.empty())) {
        error = "--run, --no-game and --exe need --target sim";
        return true;
    }
    if (options.noGame && !options.exePath.empty()) {
        error = "--no-game and --exe cannot be used together";
        return true;
    }
    return false;
}

std::unique_ptr<PortIo> OpenTarget(const ToolOptions& options, Clock& clock, std::string& error) {
    if (OptionsConflict(options, error)) return nullptr;
    if (options.target == ToolOptions::Target::Ports) return X86PortIo::Open(options.port, error);
    sim::ConsoleOptions consoleOptions;
    consoleOptions.portBase = options.port;
    consoleOptions.caetla = options.caetla;
    consoleOptions.gamePresent = !options.noGame;
    auto console = std::make_unique<sim::SimulatedConsole>(clock, consoleOptions);
    if (!options.exePath.empty()) {
        std::vector<std::uint8_t> exe;
        if (!ReadWholeFile(options.exePath, exe)) {
            error = "cannot read " + options.exePath;
            return nullptr;
        }
        std::string why;
        if (!console->LoadExe(exe, why)) {
            error = options.exePath + ": " + why;
            return nullptr;
        }
    }
    if (options.runMs) console->RunFor(*options.runMs);
    return console;
}

}  // namespace tavik::tool
