#pragma once

// tavik-tool's commands run in process on one simulated console, which stays
// there between commands: a write can be read back, the game looked at.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/link.h"
#include "sim/simulated_console.h"
#include "tool/run_tool.h"
#include "tool/tool_commands.h"

namespace tavik::test {

struct ToolOnConsole {
    explicit ToolOnConsole(bool caetla = false)
        : console{clock, sim::ConsoleOptions{0x310, caetla, true}}, link{console, clock} {
        link.isCaetla = caetla ? 1 : 0;
    }

    // The command name first, then its arguments, as after the options on the command line.
    ToolRun Run(const std::vector<std::string>& commandAndArgs) {
        ToolRun run;
        const tool::ToolCommand* command = nullptr;
        for (const tool::ToolCommand& candidate : tool::Commands())
            if (commandAndArgs.at(0) == candidate.name) command = &candidate;
        if (command == nullptr) {
            ADD_FAILURE() << "no command " << commandAndArgs[0];
            return run;
        }
        std::ostringstream out;
        std::ostringstream err;
        tool::ToolEnv env{out, err, &link};
        run.status =
            command->run(env, tool::ToolArgs(commandAndArgs.data() + 1, commandAndArgs.size() - 1));
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    ManualClock clock;
    sim::SimulatedConsole console;
    CLink link;
};

}  // namespace tavik::test
