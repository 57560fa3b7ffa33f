#pragma once

// tavik-tool's commands run in process on one simulated console, which stays
// there between commands: a write can be read back, the game looked at. The
// commands share one session, as the -e commands of one call do; a wait for a
// breakpoint moves the console's own clock on.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/link.h"
#include "sim/simulated_console.h"
#include "tool/run_tool.h"
#include "tool/tool_commands.h"

namespace tavik::test {

// An address as the commands take and print it.
inline std::string Hex8(std::uint32_t value) {
    char text[12];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// One command in process on `link`, sharing `session` with the others.
inline ToolRun RunToolCommand(CLink& link, tool::ToolSession* session,
                              const std::vector<std::string>& commandAndArgs) {
    ToolRun run;
    const tool::ToolCommand* command = tool::FindCommand(commandAndArgs.at(0));
    if (command == nullptr) {
        ADD_FAILURE() << "no command " << commandAndArgs[0];
        return run;
    }
    std::ostringstream out;
    std::ostringstream err;
    tool::ToolEnv env{out, err, &link, session};
    run.status =
        command->run(env, tool::ToolArgs(commandAndArgs.data() + 1, commandAndArgs.size() - 1));
    run.out = out.str();
    run.err = err.str();
    return run;
}

struct ToolOnConsole {
    explicit ToolOnConsole(bool caetla = false)
        : console{clock, sim::ConsoleOptions{0x310, caetla, true}}, link{console, clock} {
        link.isCaetla = caetla ? 1 : 0;
        session.waitClock = &clock;
        session.pass = [this](std::uint32_t ms) { clock.advance(ms); };
    }

    // The command name first, then its arguments, as after the options on the command line.
    ToolRun Run(const std::vector<std::string>& commandAndArgs) {
        return RunToolCommand(link, &session, commandAndArgs);
    }

    ManualClock clock;
    sim::SimulatedConsole console;
    CLink link;
    tool::ToolSession session;
};

}  // namespace tavik::test
