/*
 * Turns the tool's options into what the link talks through: the link card's I/O ports, an absent
 * port for a debugger stub (with OpenRemote's backend beside it), or a simulated console. The
 * simulated console can be loaded with a program and run on before any command. OptionsConflict is
 * the one check of option combinations. main calls it to report a usage error, and OpenTarget
 * repeats it before opening anything.
 */
#include "tool/tool_target.h"

#include <vector>

#include "gdbremote/gdb_backend.h"
#include "link/port_backend_x86.h"
#include "protocol/memory_regions.h"
#include "results/whole_file.h"
#include "sim/exe_loader.h"
#include "sim/simulated_console.h"
#include "tool/file_error.h"

namespace tavik::tool {

namespace {

// No program the console can hold is longer than its header and main RAM.
constexpr std::size_t kMaxExeFile = sim::kExeHeaderSize + kMainRamSize;

// The program file's bytes, or false with a one-line `error`.
bool ReadExeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    // The size limit is the header plus main RAM. A longer file gives WrongSize and is not taken.
    switch (ReadWholeFile(path, kMaxExeFile, bytes)) {
        case FileStatus::Ok:
            return true;
        case FileStatus::CannotOpen:
            error = FileErrorText("cannot open the program file", path);
            return false;
        case FileStatus::WrongSize:
            error = FileErrorText(
                "not a PS-X EXE: the file is longer than " + std::to_string(kMaxExeFile) + " bytes",
                path);
            return false;
        default:
            error = FileErrorText("cannot read the program file", path);
            return false;
    }
}

}  // namespace

bool OptionsConflict(const ToolOptions& options, std::string& error) {
    // --run, --no-game and --exe all shape the simulated console, so they mean nothing on the
    // other targets.
    if (options.target != ToolOptions::Target::Sim &&
        (options.runMs || options.noGame || !options.exePath.empty())) {
        error = "--run, --no-game and --exe need --target sim";
        return true;
    }
    // Compares two truths: --target gdb without --gdb, and --gdb with another target, both give
    // this error.
    if ((options.target == ToolOptions::Target::Gdb) != !options.gdbAddress.empty()) {
        error = "--target gdb and --gdb HOST:PORT go together";
        return true;
    }
    if (options.gdbListen && options.target != ToolOptions::Target::Sim) {
        error = "--gdb-listen serves the simulated console: it needs --target sim";
        return true;
    }
    // --no-game starts the console without a game, while --exe loads one, so the two are refused
    // together.
    if (options.noGame && !options.exePath.empty()) {
        error = "--no-game and --exe cannot be used together";
        return true;
    }
    return false;
}

std::unique_ptr<PortIo> OpenTarget(const ToolOptions& options, Clock& clock, std::string& error) {
    // Repeated here so that no caller opens a target from clashing options, even one that skipped
    // main's check.
    if (OptionsConflict(options, error)) return nullptr;
    if (options.target == ToolOptions::Target::Ports) return X86PortIo::Open(options.port, error);
    // On gdb no ports are driven here; the console is reached through the backend OpenRemote
    // connects.
    if (options.target == ToolOptions::Target::Gdb) return std::make_unique<AbsentPortIo>();
    sim::ConsoleOptions consoleOptions;
    consoleOptions.portBase = options.port;
    consoleOptions.caetla = options.caetla;
    consoleOptions.gamePresent = !options.noGame;
    auto console = std::make_unique<sim::SimulatedConsole>(clock, consoleOptions);
    // A program that loads gets the simulated console's options first. If LoadExe refuses it, its
    // reason becomes a "WHY: PATH" line like the file errors above.
    if (!options.exePath.empty()) {
        std::vector<std::uint8_t> exe;
        if (!ReadExeFile(options.exePath, exe, error)) return nullptr;
        std::string why;
        if (!console->LoadExe(exe, why)) {
            error = FileErrorText(why, options.exePath);
            return nullptr;
        }
    }
    // The run comes after the load, so --run lets the loaded program, or the console's own
    // start-up, go on before the first command.
    if (options.runMs) console->RunFor(*options.runMs);
    return console;
}

// A thin forward: the address and RAM base were checked by ParseOptions and OptionsConflict before
// this is called.
std::unique_ptr<CommandBackend> OpenRemote(const ToolOptions& options, std::string& error) {
    return ConnectGdb(options.gdbAddress, options.gdbRamBase, error);
}

}  // namespace tavik::tool
