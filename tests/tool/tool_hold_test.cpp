// The tool's console commands in process, where the console can still be
// looked at afterwards: every command but halt leaves the game running.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "link/link.h"
#include "sim/simulated_console.h"
#include "tool/tool_commands.h"

namespace tavik::tool {
namespace {

TEST(ToolHold, EveryCommandButHaltLeavesTheGameRunning) {
    struct Case {
        const char* name;
        std::vector<std::string> args;  // the command and its arguments
        bool caetla;
        int status;
        bool running;
    };
    const Case cases[] = {
        {"status", {"status"}, false, kExitOk, true},
        {"read", {"read", "80000000", "20"}, false, kExitOk, true},
        {"write", {"write", "1F8003F0", "00"}, false, kExitOk, true},
        {"regs", {"regs"}, true, kExitOk, true},
        {"regs refused on Action Replay", {"regs"}, false, kExitFailed, true},
        {"resume", {"resume"}, false, kExitOk, true},
        {"halt", {"halt"}, false, kExitOk, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        sim::SimulatedConsole console{clock, sim::ConsoleOptions{0x310, c.caetla, true}};
        CLink link{console, clock};
        link.isCaetla = c.caetla ? 1 : 0;
        std::ostringstream out;
        std::ostringstream err;
        ToolEnv env{out, err, &link};
        const ToolCommand* command = nullptr;
        for (const ToolCommand& candidate : Commands())
            if (c.args[0] == candidate.name) command = &candidate;
        ASSERT_NE(command, nullptr);
        const ToolArgs args(c.args.data() + 1, c.args.size() - 1);
        EXPECT_EQ(command->run(env, args), c.status) << err.str();
        EXPECT_EQ(console.GameRunning(), c.running);
    }
}

}  // namespace
}  // namespace tavik::tool
