// tavik-tool: the link and the program's engines from the command line.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "link/link.h"
#include "tool/tool_commands.h"
#include "tool/tool_target.h"

namespace {

using namespace tavik;
using namespace tavik::tool;

constexpr const char* kGlobalUsage =
    "usage: tavik-tool [--target sim|ports] [--port 0x310] [--caetla] [--run MS] [--no-game] "
    "[--exe FILE] COMMAND [ARGS...]";

void PrintUsage(std::ostream& out) {
    out << kGlobalUsage << "\ncommands:\n";
    for (const auto& command : Commands()) out << "  " << command.usage << "\n";
}

int Usage(const std::string& why) {
    std::cerr << "tavik-tool: " << why << "\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}

// Reads the options in front of the command; returns the index of the command.
std::optional<std::size_t> ParseOptions(const std::vector<std::string>& args, ToolOptions& options,
                                        std::string& error) {
    std::size_t i = 0;
    auto value = [&](const char* name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        const std::string& arg = args[i];
        if (arg == "--target") {
            auto v = value("--target");
            if (!v) return std::nullopt;
            if (*v == "sim")
                options.target = ToolOptions::Target::Sim;
            else if (*v == "ports")
                options.target = ToolOptions::Target::Ports;
            else {
                error = "--target must be sim or ports";
                return std::nullopt;
            }
        } else if (arg == "--port") {
            auto v = value("--port");
            if (!v) return std::nullopt;
            auto port = ParseHex(*v);
            if (!port || *port > 0xFFFD) {
                error = "--port needs a hexadecimal port base such as 0x310";
                return std::nullopt;
            }
            options.port = static_cast<std::uint16_t>(*port);
        } else if (arg == "--caetla") {
            options.caetla = true;
        } else if (arg == "--no-game") {
            options.noGame = true;
        } else if (arg == "--run") {
            auto v = value("--run");
            if (!v) return std::nullopt;
            char* end = nullptr;
            const unsigned long ms = std::strtoul(v->c_str(), &end, 10);
            if (v->empty() || *end != '\0' || ms > 3'600'000) {
                error = "--run needs milliseconds (0 to 3600000)";
                return std::nullopt;
            }
            options.runMs = static_cast<std::uint32_t>(ms);
        } else if (arg == "--exe") {
            auto v = value("--exe");
            if (!v) return std::nullopt;
            options.exePath = *v;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (i == args.size()) {
        error = "no command";
        return std::nullopt;
    }
    return i;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    ToolOptions options;
    std::string error;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return kExitOk;
    }
    const auto commandIndex = ParseOptions(args, options, error);
    if (!commandIndex || OptionsConflict(options, error)) return Usage(error);

    const ToolCommand* command = nullptr;
    for (const auto& c : Commands())
        if (args[*commandIndex] == c.name) command = &c;
    if (command == nullptr) return Usage("unknown command " + args[*commandIndex]);

    ToolEnv env{std::cout, std::cerr};
    const ToolArgs commandArgs(args.data() + *commandIndex + 1, args.size() - *commandIndex - 1);
    if (!command->needsLink) return command->run(env, commandArgs);

    // The simulated console's time stands still but for --run: every call with
    // the same options meets the same console, whatever the host's speed. The
    // link keeps the host's clock for its time-outs.
    ManualClock consoleTime;
    SteadyClock clock;
    auto port = OpenTarget(options, consoleTime, error);
    if (!port) {
        std::cerr << "tavik-tool: " << error << "\n";
        return kExitFailed;
    }
    CLink link(*port, clock);
    link.portBase = options.port;
    link.isCaetla = options.caetla ? 1 : 0;
    env.link = &link;
    return command->run(env, commandArgs);
}
