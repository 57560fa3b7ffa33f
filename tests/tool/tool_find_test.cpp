// tavik-tool find: the editor's searches over a small dump, as a script runs
// them, byte for byte; in process to show a dump needs no link and that
// without one the console is searched.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/scripted_port.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"
#include "tool/tool_in_process.h"

namespace tavik::test {
namespace {

using Args = std::vector<std::string>;
using namespace std::string_view_literals;

// Builds a 2 MB image of zeroed main RAM with known patterns planted at chosen offsets, then
// writes it to a dump file in a fresh temporary directory, so each test starts from its own copy.
struct ToolFind : ::testing::Test {
    ToolFind() {
        Put(0x000000, "\x12\x34\x56");      // the first bytes of main RAM
        // Bytes 0x3FE to 0x401, so a match must be found even when it straddles the 0x400
        // boundary.
        Put(0x0003FE, "\xB1\xB2\xB3\xB4");  // across the first 1 KB block's end
        // 0x1FFFFD plus three bytes ends at 0x200000, the end of the image: the last place a
        // three-byte match can sit.
        Put(0x1FFFFD, "\xD1\xD2\xD3");      // the last ones
        // Both spellings are present so the default case-blind search, which stops at 0x1000, can
        // be told apart from --case, which must skip on to 0x1100.
        Put(0x001000, "Lives");
        Put(0x001100, "LIVES");
        // fuzzy 2 300 is expected to report this address; fuzzy 300 300 is expected to find
        // nothing.
        Put(0x002000, "\x02");
        // Little-endian: 0x2C + 0x01 * 256 = 300.
        Put(0x002010, "\x2C\x01");  // 300 as a half word
        // Three words at 0x3000, 0x3004 and 0x3008. The sv suffix keeps the embedded zero bytes,
        // where a plain char pointer would end the string at the first of them.
        Put(0x003000,
            "\xE8\xFF\xBD\x27"      // addiu sp,sp,#$ffe8
            "\x10\x00\xBF\xAF"      // sw ra,$0010(sp)
            "\x08\x00\xE0\x03"sv);  // jr ra
        // The file is written only after every Put, so the dump holds all the patterns; the stream
        // closes when the constructor returns.
        std::ofstream file(dump, std::ios::binary);
        file.write(ram.data(), static_cast<std::streamsize>(ram.size()));
    }
    // There is no bounds check: offset plus the byte count must stay within the 0x200000-byte
    // image.
    void Put(std::size_t offset, std::string_view bytes) {
        std::copy(bytes.begin(), bytes.end(), ram.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    // The options go before the caller's arguments, and RunTool starts the built tool as a
    // separate process in the temporary directory.
    ToolRun Find(const Args& args) {
        Args all{"find", "--mem", dump};
        all.insert(all.end(), args.begin(), args.end());
        return RunTool(TAVIK_TOOL, all, dir);
    }

    // Declaration order matters: dir must be constructed before dump, which asks it for a path.
    TempDir dir;
    std::string dump = dir.File("a.mem");
    // 0x200000 is 2097152 bytes, exactly the smallest size the tool accepts as a dump.
    std::string ram = std::string(0x200000, '\0');
};

// With no --from the search starts at the first byte, so offset 0 is reported as 80000000. The
// printed address keeps the window that --from was given in: from A0000000 the last bytes are
// reported as A01FFFFD, and from 001FFFFD as 001FFFFD.
TEST_F(ToolFind, PrintsTheFirstMatchFromTheCaret) {
    struct Case {
        Args args;
        std::string out;
    };
    const Case kCases[] = {
        {{"bytes", "12", "34", "56"}, "80000000\n"},
        {{"bytes", "b1,B2", "b3", "b4"}, "800003FE\n"},
        {{"--from", "A0000000", "bytes", "d1", "d2", "d3"}, "A01FFFFD\n"},
        {{"--from", "001FFFFD", "bytes", "d1", "d2", "d3"}, "001FFFFD\n"},
        {{"string", "lives"}, "80001000\n"},
        {{"--from", "80001001", "string", "lives"}, "80001100\n"},
        {{"--case", "string", "LIVES"}, "80001100\n"},
        {{"fuzzy", "2", "300"}, "80002000\n"},
        {{"listing", "sw", "(sp)"}, "80003004\n"},
        {{"--from", "80003008", "--up", "listing", "addiu", "sp"}, "80003000\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.out);
        const ToolRun run = Find(c.args);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
    }
}

// The search does not wrap around. From 80000001 the bytes at 80000000 are never seen, and from
// 801FFFFE only D2 D3 remain. The not-found message goes to standard output with status 1.
TEST_F(ToolFind, SaysDataNotFoundWithExitOne) {
    const Args kCases[] = {
        {"--from", "80000001", "bytes", "12", "34", "56"},
        {"--from", "801FFFFE", "bytes", "d1", "d2"},
        {"--case", "string", "lIVES"},
        {"fuzzy", "300", "300"},
        {"--from", "80003008", "listing", "jr", "ra"},  // the caret's word is not searched
    };
    for (const Args& args : kCases) {
        SCOPED_TRACE(args.back());
        const ToolRun run = Find(args);
        EXPECT_EQ(run.out, "Data not Found\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 1);
    }
}

// These are refusals, with status 1 and nothing on standard output, unlike the usage errors below,
// which exit 2.
TEST_F(ToolFind, RefusesWhatItCannotSearchInOneLine) {
    // One byte short of 0x200000. The temporary stream closes at the end of the statement, so the
    // file is complete before the tool reads it.
    std::ofstream(dir.File("short.mem"), std::ios::binary) << std::string(0x1FFFFF, '\0');
    struct Case {
        Args args;
        std::string err;
    };
    const Case kCases[] = {
        {{"find", "--mem", dump, "bytes", "100"}, "tavik-tool: 入力に誤りがあります\n"},
        {{"find", "--mem", dump, "fuzzy", "0x10"}, "tavik-tool: 入力に誤りがあります\n"},
        {{"find", "--mem", dump, "--from", "1F800000", "bytes", "00"},
         "tavik-tool: 1F800000 is not main RAM: a memory dump holds only ku, k0 and k1\n"},
        {{"find", "--mem", dump, "--from", "40000000", "bytes", "00"},
         "tavik-tool: 40000000 lies in no memory region\n"},
        {{"find", "--mem", dir.File("short.mem"), "bytes", "00"},
         "tavik-tool: not a memory dump (it must hold at least 2097152 bytes): " +
             dir.File("short.mem") + "\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.err);
        // Full arguments are given here because one case uses a dump other than the fixture's.
        const ToolRun run = RunTool(TAVIK_TOOL, c.args, dir);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 1);
    }
}

// No --mem appears, so these arguments are rejected on their form alone.
TEST_F(ToolFind, UsageErrorsNameTheProblem) {
    const std::pair<Args, std::string> kCases[] = {
        {{"find", "--up", "bytes", "00"}, "--up is for the listing search only"},
        {{"find", "--case", "bytes", "00"}, "--case is for the string search only"},
        {{"find", "words", "00"}, "the search is bytes, string, fuzzy or listing"},
        {{"find", "listing"}, "find listing needs a pattern"},
        {{"find", "--from", "zz", "bytes", "00"}, "--from needs a hexadecimal address"},
    };
    for (const auto& [args, why] : kCases) {
        SCOPED_TRACE(why);
        const ToolRun run = RunTool(TAVIK_TOOL, args, dir);
        // rfind at position 0 tests that stderr starts with the prefix; the usage text after it is
        // not checked.
        EXPECT_EQ(run.err.rfind("tavik-tool: " + why + " (usage: ", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 2);
    }
}

// With --mem given, the command must read only the file. Although a link is handed in, the
// scripted port sees no bytes written and no data reads.
TEST_F(ToolFind, ADumpIsSearchedWithoutAWordOnTheLink) {
    ScriptedPort port;
    ManualClock clock;
    CLink link(port, clock);
    std::ostringstream out;
    std::ostringstream err;
    tool::ToolEnv env{out, err, &link, nullptr};
    const Args args{"--mem", dump, "bytes", "b1", "b2"};
    EXPECT_EQ(tool::FindCommand("find")->run(env, args), tool::kExitOk);
    EXPECT_EQ(out.str(), "800003FE\n");
    EXPECT_TRUE(port.written().empty());
    EXPECT_EQ(port.dataReads(), 0u);
}

// Without --mem, find reads the simulated console's RAM over the link.
TEST(ToolFindOnConsole, SearchesTheConsoleThroughTheLink) {
    ToolOnConsole tool;
    // Nine bytes at 801F0000; the last five are what the string search below matches at offset 4.
    ASSERT_EQ(tool.Run({"write", "801F0000", "C0FFEE11546176696B"}).status, tool::kExitOk);
    ToolRun run = tool.Run({"find", "--from", "801E0000", "bytes", "c0", "ff", "ee", "11"});
    EXPECT_EQ(run.out, "801F0000\n");
    EXPECT_EQ(run.status, tool::kExitOk);
    // The k1 window shows the same RAM.
    run = tool.Run({"find", "--from", "A01F0000", "string", "tavik"});
    EXPECT_EQ(run.out, "A01F0004\n");
    // From one byte past the written copy nothing matches, so no other copy of these four bytes
    // lies after 801F0001.
    run = tool.Run({"find", "--from", "801F0001", "bytes", "c0", "ff", "ee", "11"});
    EXPECT_EQ(run.out, "Data not Found\n");
    EXPECT_EQ(run.status, tool::kExitFailed);
}

}  // namespace
}  // namespace tavik::test
