// tavik-tool serve: the simulated console for a debugger on the GDB remote protocol.
#include <ostream>
#include <string>

#include "gdbserve/gdb_server.h"
#include "platform/clock.h"
#include "sim/simulated_console.h"
#include "tool/tool_commands.h"
#include "tool/tool_target.h"

namespace tavik::tool {

namespace {
// The longest the loop sleeps on the socket; the console catches up after each round.
constexpr int kPollMs = 5;
}  // namespace

int RunServe(ToolEnv& env, ToolArgs args) {
    const ToolCommand& command = *FindCommand("serve");
    if (!args.empty()) return UsageError(env, command, "serve takes no arguments");
    if (env.options == nullptr || !env.options->gdbListen)
        return UsageError(env, command, "serve needs --gdb-listen PORT");

    // The host's time: the game plays in real time whenever the debugger lets it.
    SteadyClock clock;
    std::string error;
    auto target = OpenTarget(*env.options, clock, error);
    auto* console = dynamic_cast<sim::SimulatedConsole*>(target.get());
    if (console == nullptr) {
        env.err << "tavik-tool: " << error << "\n";
        return kExitFailed;
    }
    auto server = gdbserve::GdbServer::Listen(*console, *env.options->gdbListen, error);
    if (!server) {
        env.err << "tavik-tool: " << error << "\n";
        return kExitFailed;
    }
    // The game waits for its debugger, which finds it just --run MS in.
    console->SetDebuggerHold(true);
    env.err << "tavik-tool: serving the simulated console on 127.0.0.1:" << server->Port()
            << std::endl;
    for (;;) {
        server->Poll(kPollMs);
        // Between debuggers (one whose connection broke) the game plays on.
        console->Advance();
        const auto end = server->TakeSessionEnd();
        if (end == gdbserve::GdbSession::End::Detached || end == gdbserve::GdbSession::End::Killed)
            return kExitOk;
    }
}

}  // namespace tavik::tool
