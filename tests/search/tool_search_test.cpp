// tavik-tool search and rst, run as a user runs them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "search/search_fixture.h"
#include "tool/run_tool.h"

namespace tavik {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::ToolRun;
using Bytes = std::vector<std::uint8_t>;

// A call the tool refuses: its exit status and a piece of what it says.
struct Refusal {
    // This name is shown by SCOPED_TRACE when a case fails.
    const char* name;
    std::vector<std::string> args;
    // The cases use exit status 2 for a malformed command line. They use 1 for input the tool
    // could parse but not use, such as a missing or short dump or a bad hunt file.
    int status;
    // This is only a piece of the message: the test checks that the standard error output contains
    // it.
    const char* err;
};

// Each test gets its own temporary directory, and Run starts the built tool at TAVIK_TOOL_PATH in
// it. Files written by one call can therefore be read by the next.
struct ToolSearch : ::testing::Test {
    TempDir dir;

    ToolRun Run(const std::vector<std::string>& args) {
        return test::RunTool(TAVIK_TOOL_PATH, args, dir);
    }

    // A dump of main RAM with the given bytes set over a background of 0x11.
    std::string Dump(const char* name,
                     std::initializer_list<std::pair<std::uint32_t, std::uint8_t>> bytes,
                     std::size_t size = 0x200000) {
        // The default size is 0x200000 bytes, the 2097152 the tool demands. Each pair overwrites
        // one byte at its offset, which must be below the size.
        Bytes ram(size, 0x11);
        for (const auto& [offset, value] : bytes) ram[offset] = value;
        const std::string path = dir.File(name);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(ram.data()),
                   static_cast<std::streamsize>(ram.size()));
        return path;
    }
};

// With width 2 the cells are little-endian halfwords, so byte 3 over the 0x11 background reads
// 0x1103. The 256-byte range holds 128 cells. "less" keeps the two cells that fell to 0x1102.
// "change:-0x10:0" keeps only 8001F2A4, whose change is 0, because 8001F2A8 rose by 7.
TEST_F(ToolSearch, NarrowsDownOverDumpsAndWritesTheResultFile) {
    const std::string a = Dump("a.mem", {{0x1F2A4, 3}, {0x1F2A8, 3}});
    const std::string b = Dump("b.mem", {{0x1F2A4, 2}, {0x1F2A8, 2}});
    const std::string c = Dump("c.mem", {{0x1F2A4, 2}, {0x1F2A8, 9}});
    const std::string rst = dir.File("out.rst");
    const ToolRun run = Run({"search", "--width", "2", "--range", "8001F200-8001F2FF", a, "less", b,
                             "change:-0x10:0", c, "--rst", rst});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Results 128\nResults 2\nResults 1\n"
              "8001F2A4 1103 1102 1102\n");
    // Width code 1, one row of three values: the offset into RAM, then the values.
    const Bytes expected = {1,    0,    0,    0,    1, 0, 0,    0,    3, 0, 0,    0,    0xA4, 0xF2,
                            0x01, 0x00, 0x03, 0x11, 0, 0, 0x02, 0x11, 0, 0, 0x02, 0x11, 0,    0};
    // Every field takes four little-endian bytes, so 0x1103 is stored as 03 11 00 00 and the
    // offset 0x1F2A4 as A4 F2 01 00.
    const std::string file = ReadFileBytes(rst);
    EXPECT_EQ(Bytes(file.begin(), file.end()), expected);

    // The rst command reads the file back and prints the same row the search printed.
    const ToolRun shown = Run({"rst", rst});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.out, "8001F2A4 1103 1102 1102\n");
}

// The range 0-3FF at width 4 is 1024 bytes, or 256 words that are all 0x11111111. The output is
// the count line, 100 rows, and one line for the 156 rows left.
TEST_F(ToolSearch, PrintsAHundredCandidatesUnlessAskedForAll) {
    const std::string a = Dump("a.mem", {});
    ToolRun run = Run({"search", "--width", "4", "--range", "0-3FF", a});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) all.push_back(line);
    ASSERT_EQ(all.size(), 1u + 100u + 1u);
    EXPECT_EQ(all[0], "Results 256");
    EXPECT_EQ(all[1], "80000000 11111111");
    EXPECT_EQ(all.back(), "... 156 more (--all shows every one)");

    run = Run({"search", "--width", "4", "--range", "0-3FF", a, "--all"});
    // With --all every row is printed, so the count line plus 256 rows give 257 line ends.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 257);
}

// "greater" on the same dump finds nothing. The tool reports this and keeps all 256 candidates.
// The printed row leaves that dump out and lists only the first dump's value and the restrict
// dump's value.
TEST_F(ToolSearch, DataNotFoundKeepsTheCandidates) {
    const std::string a = Dump("a.mem", {{0x10, 5}});
    const ToolRun run =
        Run({"search", "--width", "1", "--range", "0-FF", a, "greater", a, "restrict:5:5", a});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Results 256\nData not Found\nResults 256\nResults 1\n80000010 05 05\n");
}

// A dump with a trailer (other tools write them) counts for its first 2 MB.
// Read from the file's end instead, 801FFFF0 would drop to 01 and 801FFFFE
// would rise to 09.
TEST_F(ToolSearch, ALongerDumpCountsForItsFirst2Mb) {
    const std::string a = Dump("a.mem", {{0x1FFFFE, 3}});
    const std::string b =
        Dump("b.mem", {{0x1FFFFE, 2}, {0x20FFF0, 1}, {0x20FFFE, 9}}, 0x200000 + 0x10000);
    // The range is the last 256 bytes of the first 2 MB, and "less" keeps only 801FFFFE, which
    // fell from 3 to 2.
    const ToolRun run =
        Run({"search", "--width", "1", "--range", "801FFF00-801FFFFF", a, "less", b});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Results 256\nResults 1\n801FFFFE 03 02\n");
}

// Each call is a process of its own: the hunt lives only in its file.
// Each call is a process of its own: the hunt lives only in its file.
TEST_F(ToolSearch, AHuntSavedAfterFiveStepsGoesOnInANewProcessAsAnUnbrokenOne) {
    // Cell 0x40 counts down from 9; cell 0x44 does too, but stays at 4 once.
    const std::uint8_t decoy[] = {9, 8, 7, 6, 5, 4, 4, 3};
    // These are eight dumps, d0.mem to d7.mem; overwriting the second character of the name gives
    // each dump its digit.
    std::vector<std::string> dumps;
    for (std::uint8_t k = 0; k < 8; ++k) {
        std::string name = "d0.mem";
        name[1] = static_cast<char>('0' + k);
        dumps.push_back(
            Dump(name.c_str(), {{0x40, static_cast<std::uint8_t>(9 - k)}, {0x44, decoy[k]}}));
    }
    // Traced over the two cells, both fall by 1 at each dump through d5, so every step before the
    // sixth keeps both. The sixth step, "less" at d6, drops 0x44, which stayed at 4.
    // "restrict:2:2" then keeps 0x40, which reads 2 in d7.
    const std::vector<std::string> steps = {"different", "less", "less",        "change:-1:-1",
                                            "less",      "less", "restrict:2:2"};
    // The search starts from dumps[0], and each step is followed by the dump it compares with,
    // dumps[1] to dumps[7].
    std::vector<std::string> unbroken = {"search", "--width", "1", "--range", "0-FF", dumps[0]};
    for (std::size_t k = 0; k < steps.size(); ++k)
        unbroken.insert(unbroken.end(), {steps[k], dumps[k + 1]});
    const std::string found = "80000040 09 08 07 06 05 04 03 02\n";
    const ToolRun whole = Run(unbroken);
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out,
              "Results 256\nResults 2\nResults 2\nResults 2\nResults 2\nResults 2\n"
              "Results 1\nResults 1\n" +
                  found);

    const std::string hunt = dir.File("lives.hnt");
    // The first 6 arguments plus five step-and-dump pairs stop after dumps[5], where both cells
    // are still candidates. --hunt saves that state.
    std::vector<std::string> five(unbroken.begin(), unbroken.begin() + 6 + 2 * 5);
    five.insert(five.end(), {"--hunt", hunt});
    ASSERT_EQ(Run(five).status, 0);
    // A wrong step, taken back by the next call.
    const ToolRun wrong = Run({"search", "--hunt", hunt, "equal", dumps[6]});
    // "equal" at d6 keeps only the decoy at 0x44, which stayed at 4. The first count line is the
    // two candidates loaded from the file.
    EXPECT_EQ(wrong.out, "Results 2\nResults 1\n80000044 09 08 07 06 05 04 04\n");
    // --undo 1 takes the equal step back before the new steps run, so the output matches the end
    // of the unbroken run.
    const ToolRun rest =
        Run({"search", "--hunt", hunt, "--undo", "1", steps[5], dumps[6], steps[6], dumps[7]});
    ASSERT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(rest.out, "Results 2\nResults 1\nResults 1\n" + found);
}

// Three altered copies of a saved hunt are built: one with a bit of the last byte flipped, one
// with only the first half, and one with byte 8 set to 2, which the tool reports as version 2.
TEST_F(ToolSearch, AHuntFileItRefusesIsLeftAsItWas) {
    const std::string a = Dump("a.mem", {{0x10, 5}});
    const std::string b = Dump("b.mem", {{0x10, 6}});
    const std::string hunt = dir.File("h.hnt");
    ASSERT_EQ(Run({"search", "--width", "2", "--range", "0-FF", a, "--hunt", hunt}).status, 0);
    const std::string saved = ReadFileBytes(hunt);
    std::string damaged = saved;
    damaged.back() = static_cast<char>(damaged.back() ^ 1);
    const std::string damagedPath = dir.File("damaged.hnt");
    std::ofstream(damagedPath, std::ios::binary) << damaged;
    const std::string cutPath = dir.File("cut.hnt");
    std::ofstream(cutPath, std::ios::binary) << saved.substr(0, saved.size() / 2);
    std::string newer = saved;
    newer[8] = 2;
    const std::string newerPath = dir.File("newer.hnt");
    std::ofstream(newerPath, std::ios::binary) << newer;

    // Every case must leave the saved hunt file byte for byte as it was. That includes the cases
    // that read it and then refuse, such as a wrong width or more undos than steps.
    const Refusal kCases[] = {
        {"damaged",
         {"search", "--hunt", damagedPath, "greater", b},
         1,
         "The hunt file is damaged (the CRC does not match): "},
        {"cut short", {"search", "--hunt", cutPath, "greater", b}, 1, "The hunt file is damaged ("},
        {"newer",
         {"search", "--hunt", newerPath, "greater", b},
         1,
         "The hunt file is from a newer Tavik (version 2): "},
        {"another width",
         {"search", "--width", "1", "--hunt", hunt, "greater", b},
         1,
         "The hunt is of another width (2-byte, not 1-byte): "},
        {"a dump where a step goes", {"search", "--hunt", hunt, b}, 2, "pairs of STEP"},
        {"more undo than steps",
         {"search", "--hunt", hunt, "--undo", "1"},
         1,
         "--undo 1: the hunt keeps 0 steps to take back"},
        {"undo without a hunt",
         {"search", "--width", "1", a, "--undo", "1"},
         2,
         "--undo needs --hunt"},
        {"a step's dump missing",
         {"search", "--hunt", hunt, "greater", dir.File("none.mem")},
         1,
         "cannot open the memory dump"},
    };
    for (const Refusal& c : kCases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(ReadFileBytes(hunt), saved);
    }
}

// The short dump is one byte below the required 2 MB. "restrict:5:4" and "bitson:33" are refused
// as unknown steps rather than with messages of their own. "same:3" names a snapshot that a hunt
// with no steps yet does not have.
TEST_F(ToolSearch, RefusesBadInput) {
    const std::string good = Dump("good.mem", {});
    const std::string shortDump = Dump("short.mem", {}, 0x1FFFFF);
    // "too many" comes from asking for a result file after a width-1 search over all of main RAM,
    // which keeps all 2097152 cells.
    const Refusal kCases[] = {
        {"no width", {"search", good}, 2, "--width is required"},
        {"width 3", {"search", "--width", "3", good}, 2, "--width must be 1, 2 or 4"},
        {"range outside RAM",
         {"search", "--width", "1", "--range", "1F000000-1F0000FF", good},
         2,
         "--range"},
        {"range backwards", {"search", "--width", "1", "--range", "100-FF", good}, 2, "--range"},
        {"unknown step",
         {"search", "--width", "1", good, "smaller", good},
         2,
         "unknown step smaller"},
        {"Max below Min",
         {"search", "--width", "1", good, "restrict:5:4", good},
         2,
         "unknown step"},
        {"bit count 33", {"search", "--width", "1", good, "bitson:33", good}, 2, "unknown step"},
        {"step without a dump", {"search", "--width", "1", good, "less"}, 2, "pairs of STEP"},
        {"short dump",
         {"search", "--width", "1", shortDump},
         1,
         "not a memory dump (it must hold at least 2097152 bytes): "},
        {"short step dump",
         {"search", "--width", "1", good, "equal", shortDump},
         1,
         "not a memory dump (it must hold at least 2097152 bytes): "},
        {"missing dump",
         {"search", "--width", "1", dir.File("none.mem")},
         1,
         "cannot open the memory dump: "},
        {"future snapshot", {"search", "--width", "1", good, "same:3", good}, 1, "does not exist"},
        {"too many for a result file",
         {"search", "--width", "1", good, "--rst", dir.File("x.rst")},
         1,
         "too many"},
        {"rst without a file", {"rst"}, 2, "rst takes one FILE"},
        {"rst of a dump", {"rst", good}, 1, "result file"},
    };
    for (const Refusal& c : kCases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace tavik
