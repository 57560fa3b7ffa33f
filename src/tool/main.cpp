// tavik-tool: the link and the program's engines from the command line.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "link/command_backend.h"
#include "link/link.h"
#include "tool/command_words.h"
#include "tool/tool_commands.h"
#include "tool/tool_target.h"

namespace {

using namespace tavik;
using namespace tavik::tool;

// Printed in front of the command table, on --help and after every usage error of main.
constexpr const char* kGlobalUsage =
    "usage: tavik-tool [--target sim|ports|gdb] [--port 0x310] [--caetla] [--run MS] [--no-game] "
    "[--exe FILE] [--gdb HOST:PORT] [--gdb-ram-base ADDR] [--gdb-listen PORT] [--quiet-regs] "
    "(COMMAND [ARGS...] | -e \"COMMAND ARGS\"...)\n"
    "       tavik-tool --help | --version | COMMAND --help\n"
    "  --target gdb: a debugger stub at HOST:PORT, main RAM at ADDR on it (default 80000000)\n"
    "  -e runs its commands in order on one console; the first that fails ends the call\n"
    "  --quiet-regs: break and step print where the game stopped, not the registers";

// The table's order is the order the commands are listed in.
void PrintUsage(std::ostream& out) {
    out << kGlobalUsage << "\ncommands:\n";
    for (const auto& command : Commands()) out << "  " << command.usage << "\n";
}

// Sends the reason and the full usage to stderr, and gives exit status 2 so a script can tell a
// bad call from a failed command.
int Usage(const std::string& why) {
    std::cerr << "tavik-tool: " << why << "\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}

// Reads the options in front of the command; returns the index of the command
// (args.size() when the commands all came with -e).
std::optional<std::size_t> ParseOptions(const std::vector<std::string>& args, ToolOptions& options,
                                        ToolSession& session, std::vector<CommandLine>& commands,
                                        std::string& error) {
    std::size_t i = 0;
    // Takes the argument after the option as its value and moves i onto it, so the loop's ++i
    // steps past both. Example: for "--port 0x310 status", i goes from 0 to 1, the value is
    // "0x310", and the next pass starts at "status".
    auto value = [&](const char* name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    // Options end at the first argument that neither starts with "--" (rfind from position 0 is a
    // prefix test) nor is "-e". That argument is the command name. A stray "-x" is therefore taken
    // as a command and refused later as unknown.
    for (; i < args.size() && (args[i].rfind("--", 0) == 0 || args[i] == "-e"); ++i) {
        const std::string& arg = args[i];
        if (arg == "-e") {
            auto v = value("-e");
            if (!v) return std::nullopt;
            auto words = SplitCommandWords(*v, error);
            if (!words) return std::nullopt;
            commands.push_back(std::move(*words));
        } else if (arg == "--target") {
            auto v = value("--target");
            if (!v) return std::nullopt;
            if (*v == "sim")
                options.target = ToolOptions::Target::Sim;
            else if (*v == "ports")
                options.target = ToolOptions::Target::Ports;
            else if (*v == "gdb")
                options.target = ToolOptions::Target::Gdb;
            else {
                error = "--target must be sim, ports or gdb";
                return std::nullopt;
            }
        } else if (arg == "--port") {
            auto v = value("--port");
            if (!v) return std::nullopt;
            auto port = ParseHex(*v);
            // A base that does not parse, or one above 0xFFFD, is refused before it is narrowed to
            // 16 bits.
            if (!port || *port > 0xFFFD) {
                error = "--port needs a hexadecimal port base such as 0x310";
                return std::nullopt;
            }
            options.port = static_cast<std::uint16_t>(*port);
        } else if (arg == "--caetla") {
            options.caetla = true;
        } else if (arg == "--no-game") {
            options.noGame = true;
        } else if (arg == "--quiet-regs") {
            session.quietRegs = true;
        } else if (arg == "--run") {
            auto v = value("--run");
            if (!v) return std::nullopt;
            char* end = nullptr;
            const unsigned long ms = std::strtoul(v->c_str(), &end, 10);
            // strtoul reads "" as 0 with end left on the terminator, so the empty check is what
            // refuses it. Trailing text stops the parse: "250ms" leaves end on 'm' and is refused,
            // while "250" gives 250.
            if (v->empty() || *end != '\0' || ms > 3'600'000) {
                error = "--run needs milliseconds (0 to 3600000)";
                return std::nullopt;
            }
            options.runMs = static_cast<std::uint32_t>(ms);
        } else if (arg == "--gdb") {
            auto v = value("--gdb");
            if (!v) return std::nullopt;
            options.gdbAddress = *v;
        } else if (arg == "--gdb-ram-base") {
            auto v = value("--gdb-ram-base");
            if (!v) return std::nullopt;
            auto base = ParseHex(*v);
            // The base must be a word address with its low two bits clear: 80000000 passes,
            // 80000002 is refused.
            if (!base || (*base & 0x3) != 0) {
                error = "--gdb-ram-base needs a hexadecimal word address such as 80000000";
                return std::nullopt;
            }
            options.gdbRamBase = *base;
        } else if (arg == "--gdb-listen") {
            auto v = value("--gdb-listen");
            if (!v) return std::nullopt;
            char* end = nullptr;
            const unsigned long port = std::strtoul(v->c_str(), &end, 10);
            if (v->empty() || *end != '\0' || port > 65535) {
                error = "--gdb-listen needs a port number (0 to 65535, 0: any free port)";
                return std::nullopt;
            }
            options.gdbListen = static_cast<std::uint16_t>(port);
        } else if (arg == "--exe") {
            auto v = value("--exe");
            if (!v) return std::nullopt;
            options.exePath = *v;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // Example: "tavik-tool --caetla" uses up every argument as an option and collects no -e, so
    // there is nothing to run.
    if (i == args.size() && commands.empty()) {
        error = "no command";
        return std::nullopt;
    }
    // Example: "-e status read 0 4" leaves "read" as a command after an -e, which is refused.
    if (i != args.size() && !commands.empty()) {
        error = "-e and a COMMAND cannot be used together";
        return std::nullopt;
    }
    return i;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0], the program's own name, is left out.
    const std::vector<std::string> args(argv + 1, argv + argc);
    ToolOptions options;
    std::string error;
    // --help and --version count only when they are the sole argument. "--help status" goes
    // through ParseOptions and is refused as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return kExitOk;
    }
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "tavik-tool " << TAVIK_VERSION << "\n";
        return kExitOk;
    }
    ToolSession session;
    std::vector<CommandLine> commands;
    const auto commandIndex = ParseOptions(args, options, session, commands, error);
    // Conflicting options are a usage error (exit 2) here, even for commands that open no console.
    // OpenTarget checks them again for its own callers.
    if (!commandIndex || OptionsConflict(options, error)) return Usage(error);
    // Without -e, everything from the command index on is the one command line, name first.
    if (commands.empty()) commands.emplace_back(args.begin() + *commandIndex, args.end());

    bool needsLink = false;
    for (const CommandLine& line : commands) {
        // line.front() is never empty here: SplitCommandWords refuses an -e without words, and
        // ParseOptions refuses a call with no command. Every name is looked up before any command
        // runs.
        const ToolCommand* command = FindCommand(line.front());
        if (command == nullptr) return Usage("unknown command " + line.front());
        // One command that talks to a console is enough to open a console for the whole call.
        needsLink = needsLink || NeedsLink(*command, line);
    }
    // Asked for before any console is opened: help needs none.
    if (PrintAskedUsage(std::cout, commands)) return kExitOk;

    // --gdb-listen is accepted only when serve is the call's sole command.
    if (options.gdbListen && (commands.size() != 1 || commands.front().front() != "serve"))
        return Usage("--gdb-listen goes with the serve command alone");

    ToolEnv env{std::cout, std::cerr};
    env.options = &options;
    // Without a console, the link and session stay null. The commands then run on the host's time
    // with nothing held, and serve opens its own console from env.options.
    if (!needsLink) return RunCommands(env, commands);

    // The simulated console's time stands still but for --run and the waits
    // of break and step, which move it on themselves: every call with the
    // same options meets the same console, whatever the host's speed. The
    // link keeps the host's clock for its time-outs.
    ManualClock consoleTime;
    SteadyClock clock;
    // For --target sim the console is simulated and driven by consoleTime. For gdb, the real
    // console sits behind the remote backend opened below.
    auto port = OpenTarget(options, consoleTime, error);
    if (!port) {
        std::cerr << "tavik-tool: " << error << "\n";
        return kExitFailed;
    }
    std::unique_ptr<CommandBackend> remote;
    // The stub is connected only after the target opened, so an option or file error is reported
    // before any connection is tried.
    if (options.target == ToolOptions::Target::Gdb) {
        remote = OpenRemote(options, error);
        if (!remote) {
            std::cerr << "tavik-tool: " << error << "\n";
            return kExitFailed;
        }
    }
    // The link measures its time-outs on the host's steady clock, never on consoleTime. remote is
    // null unless the target is gdb.
    CLink link(*port, clock);
    link.SetRemote(remote.get());
    link.portBase = options.port;
    link.isCaetla = options.caetla ? 1 : 0;
    // Only the simulated console gets a wait clock and a way to pass time. The lambda holds
    // consoleTime by reference, and consoleTime outlives RunCommands in this scope. On the other
    // targets, waitClock stays null.
    if (options.target == ToolOptions::Target::Sim) {
        session.waitClock = &consoleTime;
        session.pass = [&consoleTime](std::uint32_t ms) { consoleTime.advance(ms); };
    }
    env.link = &link;
    env.session = &session;
    const int status = RunCommands(env, commands);
    // The commands speak of the console; a stub says what went wrong on it,
    // unless a command said so already.
    if (status != kExitOk && remote && !remote->LastError().empty() &&
        remote->LastError() != env.stubProblemSaid)
        std::cerr << "tavik-tool: " << remote->LastError() << "\n";
    return status;
}
