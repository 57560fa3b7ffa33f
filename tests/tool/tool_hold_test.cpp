// The tool's console commands in process, where the console can still be
// looked at afterwards: every command but halt leaves the game running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool/tool_in_process.h"

namespace tavik::test {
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
        {"status", {"status"}, false, tool::kExitOk, true},
        {"read", {"read", "80000000", "20"}, false, tool::kExitOk, true},
        {"write", {"write", "1F8003F0", "00"}, false, tool::kExitOk, true},
        {"regs", {"regs"}, true, tool::kExitOk, true},
        {"regs refused on Action Replay", {"regs"}, false, tool::kExitFailed, true},
        {"resume", {"resume"}, false, tool::kExitOk, true},
        {"halt", {"halt"}, false, tool::kExitOk, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool(c.caetla);
        const ToolRun run = tool.Run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(tool.console.GameRunning(), c.running);
    }
}

}  // namespace
}  // namespace tavik::test
