// tavik-tool report: the three report files from a dump and from the
// console, byte for byte, and every refusal with no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "mem_dump_file.h"
#include "support/report_text.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"
#include "tool/tool_in_process.h"

namespace tavik::test {
namespace {

// Checks tavik-tool's report command end to end. From a saved 2 MB dump, the abs, jal and slti
// reports must each be written to the --out directory byte for byte, with CRLF line ends, and the
// run must print the file's path. Every refused run must leave one line on stderr and no .txt file
// anywhere. A last test writes code into a running console and checks that a report taken live
// equals the one taken from a dump of the same memory. kLegend is the fixed text the abs report
// opens with.
const std::string& kLegend = test::kAbsoluteReportLegend;

// Builds one dump for each test, with words just below the reported area, at its start and in its
// last eight bytes, so the expected counts show where the area begins and ends. Tool runs the
// built program named by TAVIK_TOOL with the temp directory.
struct ToolReportTest : ::testing::Test {
    ToolReportTest() {
        MemDumpFile dump;
        // Code before 80010000 is outside the reports' area.
        dump.Put(0x8000FFF8, {0x0C0048D0, 0x28820010});
        // The jal word 0x0C0048D0 targets 0x48D0 << 2 = 0x12340 in the 0x80000000 segment, so
        // 80012340. It is counted here and at 801FFFF8 but not at 8000FFF8, which gives 002. The
        // last word's target, 0x80000 << 2 = 0x200000, lies past the end and is not counted.
        dump.Put(0x80010000, {0x3C028012,    // lui v0,$8012 (the first word pairs, uncounted)
                              0x84443456,    // lh a0,$3456(v0)
                              0x0C0048D0,    // jal 80012340
                              0x2C820010,    // sltiu v0,a0,$0010
                              0x0C080000});  // jal past 2 MB
        // These are the area's last two words, so their jal and $FFFF entries show the area
        // reaches 801FFFFF.
        dump.Put(0x801FFFF8, {0x0C0048D0, 0x28A2FFFF});  // jal, slti v0,a1,$FFFF
        dump.Save(dumpPath);
    }
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(TAVIK_TOOL, args, dir); }

    // dir is declared before dumpPath because members are initialised in declaration order and
    // dumpPath's initialiser calls dir.File. The constructor body then saves to a path that is
    // already set.
    TempDir dir;
    std::string dumpPath = dir.File("game.mem");
};

TEST_F(ToolReportTest, WritesEachReportFromADump) {
    struct Case {
        const char* name;
        const char* file;
        std::string content;
    };
    // In slti, $0010: 001 can only come from the sltiu word at 8001000C, because the slti with
    // that immediate sits at 8000FFFC, below the area. $FFFF comes from the dump's last word.
    const Case kCases[] = {
        {"abs", "TavikABS.txt", kLegend + "80123456: -r-:s-:-h-: 001\r\n"},
        {"jal", "TavikJAL.txt", "address : time(s)\r\n80012340: 002\r\n"},
        {"slti", "TavikSLTI.txt",
         "slti reg, reg, #$XXXX\r\n$XXXX: time(s)\r\n$0010: 001\r\n$FFFF: 001\r\n"},
    };
    // --out must name an existing directory; the refusal test shows that the tool does not create
    // one.
    const std::string out = dir.File("reports");
    std::filesystem::create_directory(out);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A dump needs no console: not even a stub that is not there is asked.
        const ToolRun run = Tool({"--target", "gdb", "--gdb", "127.0.0.1:1", "report", c.name,
                                  "--mem", dumpPath, "--out", out});
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string path = out + "/" + c.file;
        // On success stdout holds only the written file's path and a newline.
        EXPECT_EQ(run.out, path + "\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ReadFileBytes(path), c.content);
    }
}

TEST_F(ToolReportTest, RefusalsWriteNothing) {
    const std::string missing = dir.File("missing");
    // Nine bytes is far below the 2097152 that a dump must hold, so the slti case is refused when
    // the dump is read.
    const std::string shortDump = dir.File("short.mem");
    {
        std::ofstream file(shortDump, std::ios::binary);
        file << "too short";
    }
    struct Case {
        std::vector<std::string> args;
        // The status is 1 for a refusal at run time and 2 for a usage error.
        int status;
        std::string err;  // the whole of stderr, or its start for usage errors
    };
    const Case kCases[] = {
        {{"report", "jal", "--mem", dumpPath, "--out", missing},
         1,
         "tavik-tool: cannot write " + missing + "/TavikJAL.txt: No such file or directory\n"},
        {{"report", "slti", "--mem", shortDump, "--out", dir.File("")},
         1,
         "tavik-tool: not a memory dump (it must hold at least 2097152 bytes): " + shortDump +
             "\n"},
        {{"report", "jal", "--mem", dir.File("none.mem")},
         1,
         "tavik-tool: cannot open the memory dump: " + dir.File("none.mem") + "\n"},
        {{"--no-game", "report", "abs", "--out", dir.File("")},
         1,
         "tavik-tool: Error: PSX must be in a game to start this operation !!\n"},
        {{"report", "calls", "--mem", dumpPath}, 2, "tavik-tool: the report is abs, jal or slti"},
        {{"report", "--mem", dumpPath}, 2, "tavik-tool: report needs abs, jal or slti"},
    };
    for (const Case& c : kCases) {
        // at(1) names each case: the report kind, "--mem", or "report" for the --no-game case.
        SCOPED_TRACE(c.args.at(1));
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        // Only the start of stderr is compared, so usage errors may go on with their usage text.
        // The next check still holds each of them to exactly one line.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(run.out, "");
    }
    // A failed write does not create the missing --out directory.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // Walks the whole temp directory, subfolders included, so no case can have left a file ending
    // in .txt anywhere.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path))
        EXPECT_NE(entry.path().extension(), ".txt") << entry.path();
}

TEST(ToolReportOnConsoleTest, TheConsoleGivesTheSameFileAsItsDump) {
    ToolOnConsole tool;
    TempDir dir;
    // Three calls to a routine the demo game never calls, given to the console itself.
    ASSERT_EQ(tool.Run({"write", "801F0000", "00C4070C0000000000C4070C00C4070C"}).status, 0);
    // 0x200000 bytes from 80000000 are the full 2 MB that the reports scan, so the dump holds the
    // same memory the live report reads.
    ASSERT_EQ(tool.Run({"read", "80000000", "200000", "--out", dir.File("now.mem")}).status, 0);

    // kind is a std::string made from each literal, so == compares text, not pointers.
    for (const std::string kind : {"jal", "abs", "slti"}) {
        SCOPED_TRACE(kind);
        const std::string fromConsole = dir.File("console-" + kind);
        const std::string fromDump = dir.File("dump-" + kind);
        std::filesystem::create_directory(fromConsole);
        std::filesystem::create_directory(fromDump);
        const ToolRun live = tool.Run({"report", kind, "--out", fromConsole});
        ASSERT_EQ(live.status, 0) << live.err;
        ASSERT_EQ(
            tool.Run({"report", kind, "--mem", dir.File("now.mem"), "--out", fromDump}).status, 0);
        const std::string name = kind == "jal"   ? "TavikJAL.txt"
                                 : kind == "abs" ? "TavikABS.txt"
                                                 : "TavikSLTI.txt";
        const std::string report = ReadFileBytes(fromConsole + "/" + name);
        EXPECT_EQ(report, ReadFileBytes(fromDump + "/" + name));
        if (kind == "jal") {
            // Only the jal report is checked against the written code: 801F1000 must be counted
            // three times, once for each call given at 801F0000.
            EXPECT_NE(report.find("\r\n801F1000: 003\r\n"), std::string::npos);
        }
    }
    EXPECT_TRUE(tool.console.GameRunning());  // the tool lets the game go on
}

}  // namespace
}  // namespace tavik::test
