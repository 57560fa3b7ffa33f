// tavik-tool writers: who writes (or reads) a cell while the game runs, in
// process on the demo game and as a program on a small program of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "sim/game/demo_game_symbols.h"
#include "support/raw_file.h"
#include "support/temp_dir.h"
#include "tool/tool_in_process.h"
#include "writers/two_writers_exe.h"

namespace tavik::test {
namespace {

namespace game = sim::demo_game;

// One parsed line of the tool's list: the address of the instruction, the count printed after it,
// and the disassembly text.
struct Listed {
    PsxAddress pc;
    unsigned count;
    std::string instruction;
};

// The lines of the output, each checked for its form "PPPPPPPP COUNT disassembly".
std::vector<Listed> Lines(const std::string& out) {
    // The count has no leading zero and is never 0, and the disassembly must start with a
    // non-space character; regex_match needs the whole line to fit, so a blank or header line is
    // reported as a failure.
    static const std::regex kLine("([0-9A-F]{8}) ([1-9][0-9]*) (\\S.*)");
    std::vector<Listed> lines;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);) {
        std::smatch parts;
        // A line that does not fit is reported but skipped, so the lines after it are still
        // checked.
        if (!std::regex_match(line, parts, kLine)) {
            ADD_FAILURE() << "not a line of the list: " << line;
            continue;
        }
        // The first field is read in base 16 and the second in base 10; the regex has already
        // checked that both are only digits.
        lines.push_back({static_cast<PsxAddress>(std::stoul(parts[1], nullptr, 16)),
                         static_cast<unsigned>(std::stoul(parts[2])), parts[3]});
    }
    return lines;
}

// The end is exclusive: a pc equal to address + size is already outside LoseLife.
bool InLoseLife(PsxAddress pc) {
    return pc >= game::kLoseLife.address && pc < game::kLoseLife.address + game::kLoseLife.size;
}

TEST(ToolWriters, ListsLoseLifesStoreAndLoadAndLeavesTheGameRunning) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Each mnemonic ends in a space, so a longer mnemonic that only shares the prefix does not
        // count as a match.
        const char* mnemonic;  // LoseLife's access, and every line's
    };
    // The writers case watches for 10000 ms and expects byte stores; the readers case adds
    // --reads, watches for 6000 ms and expects byte loads.
    const Case cases[] = {
        {"writers", {"writers", "--for", "10000", Hex8(game::kLives.address)}, "sb "},
        {"readers", {"writers", "--reads", "--for", "6000", Hex8(game::kLives.address)}, "lbu "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool;
        // The game runs for 500 ms first so that it has started before the tool attaches.
        tool.console.RunFor(500);
        const ToolRun run = tool.Run(c.args);
        ASSERT_EQ(run.status, tool::kExitOk) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
        bool loseLife = false;
        for (const Listed& line : Lines(run.out)) {
            // rfind with position 0 is a starts-with test: every listed instruction must begin
            // with the case's mnemonic.
            EXPECT_EQ(line.instruction.rfind(c.mnemonic, 0), 0u) << line.instruction;
            loseLife = loseLife || InLoseLife(line.pc);
        }
        // At least one listed pc must fall inside LoseLife's code.
        EXPECT_TRUE(loseLife) << run.out;
        EXPECT_TRUE(tool.console.GameRunning());
    }
}

TEST(ToolWriters, UsageErrorsExitTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    // Covers a missing ADDR, sizes 3 and 44, a --for of zero and one with a unit, a name instead
    // of a number, a second address, an unknown option, and an option with no value after it.
    const Case cases[] = {
        {{"writers"}, "writers needs ADDR"},
        {{"writers", "--size", "3", "80011050"}, "--size is 1, 2 or 4"},
        {{"writers", "--size", "44", "80011050"}, "--size is 1, 2 or 4"},
        {{"writers", "--for", "0", "80011050"}, "--for needs milliseconds (1 to 3600000)"},
        {{"writers", "--for", "1s", "80011050"}, "--for needs milliseconds (1 to 3600000)"},
        {{"writers", "lives"}, "ADDR is a hexadecimal number"},
        {{"writers", "80011050", "80011054"}, "unexpected argument 80011054"},
        {{"writers", "--writes", "80011050"}, "unexpected argument --writes"},
        {{"writers", "80011050", "--for"}, "unexpected argument --for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ToolOnConsole tool;
        const ToolRun run = tool.Run(c.args);
        EXPECT_EQ(run.status, tool::kExitUsage);
        EXPECT_TRUE(run.out.empty());
        // Only the start of the message is fixed, up to " (usage: ", so the usage text that
        // follows can change without breaking the test.
        EXPECT_EQ(run.err.rfind(std::string("tavik-tool: ") + c.why + " (usage: ", 0), 0u)
            << run.err;
    }
}

// Runs the built tool binary as a separate program, with a small generated executable in a
// temporary folder.
TEST(ToolWriters, PrintsEachInstructionOnceWithItsCountAsAProgram) {
    TempDir dir;
    const std::string exe = dir.File("two_writers.exe");
    WriteRawFile(exe, TwoWritersExe());
    const ToolRun run = RunTool(
        TAVIK_TOOL, {"--exe", exe, "writers", "--size", "4", "--for", "100", "80020002"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // Each instruction appears once with its count: the word store at 80010008 ran three times and
    // the halfword store at 80010028 ran twice.
    EXPECT_EQ(run.out, "80010008 3 sw t2,$0000(t0)\n80010028 2 sh t3,$0002(t0)\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
}

}  // namespace
}  // namespace tavik::test
