// tavik-tool's console commands as a script meets them: output, files, exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool/hex_dump.h"
#include "tool/run_tool.h"
#include "tool/tool_commands.h"
#include "tool/tool_in_process.h"

namespace tavik::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ToolLink : ::testing::Test {
    TempDir dir;
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(TAVIK_TOOL, args, dir); }
};

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Bytes AsBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST_F(ToolLink, StatusSaysWhetherAGameRuns) {
    const ToolRun inGame = Tool({"status"});
    EXPECT_EQ(inGame.status, 0) << inGame.err;
    EXPECT_TRUE(std::regex_match(inGame.out, std::regex("[0-9A-F]{8} in game\n"))) << inGame.out;

    const ToolRun noGame = Tool({"--no-game", "status"});
    EXPECT_EQ(noGame.status, 0) << noGame.err;
    EXPECT_EQ(noGame.out, "00000001 no game\n");
}

TEST_F(ToolLink, ReadPrintsSixteenBytesALine) {
    const ToolRun run = Tool({"--caetla", "read", "0x1F000040", "18"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string lines =
        "1F000040 FF 43 61 65 74 6C 61 FF FF FF FF FF FF FF FF FF\n"
        "1F000050 FF FF FF FF FF FF FF FF\n";
    // The cartridge ROM holds the signature at 0x1F000041; the rest of the area may differ.
    EXPECT_EQ(run.out.substr(0, 30), lines.substr(0, 30));
    EXPECT_EQ(Lines(run.out), 2);
    EXPECT_TRUE(std::regex_match(
        run.out, std::regex("1F000040( [0-9A-F]{2}){16}\n1F000050( [0-9A-F]{2}){8}\n")));
}

// Each call starts its own console, so the file and the dump come from two
// runs: they agree only because a console stands still but for --run.
TEST_F(ToolLink, ReadToAFileWritesTheBytesTheHexDumpShows) {
    const std::vector<std::vector<std::string>> options = {{}, {"--run", "100"}};
    for (const auto& option : options) {
        SCOPED_TRACE(option.empty() ? "no --run" : "--run 100");
        std::vector<std::string> toFile = option;
        toFile.insert(toFile.end(), {"read", "80000000", "0x20000", "--out", dir.File("a.bin")});
        const ToolRun written = Tool(toFile);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(written.err, "");
        const Bytes file = AsBytes(ReadFileBytes(dir.File("a.bin")));

        std::vector<std::string> shown = option;
        shown.insert(shown.end(), {"read", "80000000", "20000"});
        const ToolRun dump = Tool(shown);
        ASSERT_EQ(dump.status, 0) << dump.err;
        ASSERT_EQ(file.size(), 0x20000u);
        EXPECT_TRUE(file == BytesOfHexDump(dump.out, 0x80000000)) << "the file and the dump differ";
        // Not a blank: the exception vectors and the game are in there.
        EXPECT_GT(std::count_if(file.begin(), file.end(), [](std::uint8_t b) { return b != 0; }),
                  1000);
    }
}

TEST_F(ToolLink, EveryCallMeetsTheSameConsole) {
    for (const char* ms : {"0", "250"}) {
        SCOPED_TRACE(ms);
        ASSERT_EQ(Tool({"--run", ms, "read", "80000000", "200000", "--out", dir.File("1.mem")}).err,
                  "");
        ASSERT_EQ(Tool({"--run", ms, "read", "80000000", "200000", "--out", dir.File("2.mem")}).err,
                  "");
        const std::string first = ReadFileBytes(dir.File("1.mem"));
        ASSERT_EQ(first.size(), 0x200000u);
        EXPECT_TRUE(first == ReadFileBytes(dir.File("2.mem")));
    }
}

TEST(ToolWrite, WrittenBytesReadBackAndNothingElseChanges) {
    struct Case {
        const char* name;
        std::vector<std::string> write;  // ADDR, then the byte arguments
        std::uint32_t address;
        Bytes bytes;
    };
    const Case cases[] = {
        {"pairs split over arguments",
         {"1F800004", "0102", "03", "040506"},
         0x1F800004,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}},
        {"a word over code", {"80010000", "DEADBEEF"}, 0x80010000, {0xDE, 0xAD, 0xBE, 0xEF}},
        {"0x address, lower case", {"0x801ffff0", "a5", "5a"}, 0x801FFFF0, {0xA5, 0x5A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool;
        // Four bytes either side, to see that the write stays inside its span.
        const std::uint32_t from = c.address - 4;
        char fromText[9];
        char countText[9];
        std::snprintf(fromText, sizeof fromText, "%08X", from);
        std::snprintf(countText, sizeof countText, "%X", static_cast<unsigned>(c.bytes.size() + 8));
        const ToolRun before = tool.Run({"read", fromText, countText});
        ASSERT_EQ(before.status, 0) << before.err;
        Bytes expected = BytesOfHexDump(before.out, from);
        ASSERT_EQ(expected.size(), c.bytes.size() + 8);
        ASSERT_FALSE(std::equal(c.bytes.begin(), c.bytes.end(), expected.begin() + 4))
            << "the bytes are there already: the case would prove nothing";
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 4);

        std::vector<std::string> write = {"write"};
        write.insert(write.end(), c.write.begin(), c.write.end());
        const ToolRun written = tool.Run(write);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");

        const ToolRun after = tool.Run({"read", fromText, countText});
        ASSERT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(BytesOfHexDump(after.out, from), expected);
    }
}

TEST_F(ToolLink, RefusedRegionsAndUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"read", "80200000", "1"}, 1},     // past main RAM
        {{"read", "801FFFF0", "20"}, 1},    // runs out of the region
        {{"write", "BFC00000", "00"}, 1},   // BIOS is read only
        {{"write", "1F000000", "00"}, 1},   // so is the cartridge ROM
        {{"regs"}, 1},                      // an Action Replay cartridge has no registers to give
        {{}, 2},                            // no command
        {{"peek", "80000000"}, 2},          // unknown command
        {{"read", "8000G000", "10"}, 2},    // not hexadecimal
        {{"read", "180000000", "10"}, 2},   // nine digits: not cut down to eight
        {{"read", "8000*000", "10"}, 2},    // '*' is for typed fields only
        {{"read", "80000000"}, 2},          // COUNT missing
        {{"write", "80000000", "123"}, 2},  // half a byte
        {{"--target", "floppy", "status"}, 2},                // unknown target
        {{"--port", "status"}, 2},                            // --port without a value
        {{"--target", "ports", "--run", "10", "status"}, 2},  // --run needs the simulated console
        {{"--no-game", "--exe", "game.exe", "status"}, 2},    // no game, yet a program to start
        {{"status", "extra"}, 2},
        {{"--target", "gdb", "status"}, 2},          // no stub named
        {{"--gdb", "localhost:1234", "status"}, 2},  // a stub, but not the target
        {{"--target", "gdb", "--gdb", "localhost:1234", "--run", "10", "status"}, 2},
        {{"--gdb-ram-base", "80000002", "status"}, 2},               // not a word address
        {{"--target", "gdb", "--gdb", "localhost", "status"}, 1},    // no port: nothing to reach
        {{"--target", "gdb", "--gdb", "127.0.0.1:1", "status"}, 1},  // nobody listens there
        {{"wait"}, 2},
        {{"wait", "0"}, 2},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += arg + " ";
        SCOPED_TRACE(name);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_GE(Lines(run.err), 1);
        EXPECT_EQ(run.err.rfind("tavik-tool: ", 0), 0u) << run.err;
    }
}

TEST(ToolWait, LetsTheGamesOwnTimePass) {
    ToolOnConsole tool;
    // The demo game counts its timer down once a second.
    const auto timer = [&tool] { return tool.link.ReadWord(0x80011048) & 0xFFFF; };
    tool.console.RunFor(500);
    const std::uint32_t before = timer();
    ASSERT_EQ(tool.Run({"halt"}).status, 0);
    const ToolRun run = tool.Run({"wait", "3000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(tool.session.holdsPsx) << "a held game is let go to pass the time";
    EXPECT_EQ(timer(), before - 3);
}

TEST_F(ToolLink, HelpPrintsTheUsage) {
    const ToolRun run = Tool({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: tavik-tool ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("\n  status\n"), std::string::npos);
    EXPECT_TRUE(run.err.empty());
}

// "COMMAND --help" is no usage error: that command's usage on standard output,
// before any console is opened (the ports need none to be reached).
TEST_F(ToolLink, EachCommandsHelpPrintsItsUsage) {
    for (const tool::ToolCommand& command : tool::Commands()) {
        SCOPED_TRACE(command.name);
        const ToolRun run = Tool({command.name, "--help"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "usage: " + tool::CommandUsage(command) + "\n");
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
    const std::string read = "usage: " + tool::CommandUsage(*tool::FindCommand("read")) + "\n";
    const std::string step = "usage: " + tool::CommandUsage(*tool::FindCommand("step")) + "\n";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"--target", "ports", "--port", "0x300", "read", "80000000", "--help"}, read},
        {{"-e", "read --help"}, read},
        {{"-e", "read --help", "-e", "step over --help", "-e", "status"}, read + step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out) << "only the usage: no command runs";
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
}

// A usage line names every target a command can work on.
TEST_F(ToolLink, UsageLinesListAllThreeTargets) {
    const ToolRun error = Tool({"read", "80000000"});
    EXPECT_EQ(error.status, 2);
    EXPECT_NE(error.err.find("(usage: tavik-tool [--target sim|ports|gdb] "), std::string::npos)
        << error.err;
    EXPECT_EQ(Tool({"read", "--help"}).out.rfind("usage: tavik-tool [--target sim|ports|gdb] ", 0),
              0u);
    EXPECT_EQ(Tool({"--help"}).out.rfind("usage: tavik-tool [--target sim|ports|gdb] ", 0), 0u);
}

TEST_F(ToolLink, VersionIsTheProjects) {
    const ToolRun run = Tool({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("tavik-tool ") + TAVIK_VERSION + "\n");
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(ToolLink, RegsListsTheThirtyRegistersByName) {
    const ToolRun run = Tool({"--caetla", "--run", "50", "regs"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out), 30);
    EXPECT_EQ(run.out.rfind("gp ", 0), 0u);
    EXPECT_NE(run.out.find("\nsp 801"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tavik::test
