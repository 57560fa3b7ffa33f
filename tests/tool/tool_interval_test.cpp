// tavik-tool interval: the text export from a dump and from the console, byte
// for byte, and every refusal with no file left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "mem_dump_file.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"
#include "tool/tool_in_process.h"

namespace tavik::test {
namespace {

// Pads text with spaces to width. width must be at least the text's length, since the subtraction
// is unsigned.
std::string Pad(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// Each test gets its own temporary directory and a dump holding four data words and two
// instructions; outPath starts out absent.
struct ToolIntervalTest : ::testing::Test {
    ToolIntervalTest() {
        MemDumpFile dump;
        // Words are stored little-endian: 0x0A010000 appears in the byte view as 00 00 01 0a.
        dump.Put(0x80010000, {0x0A010000, 0x807F6141, 0xFFDFB1A5, 0x30091F7E});
        dump.Put(0x80010020, {0x3C028012, 0x8C443456});  // lui v0,$8012; lw a0,$3456(v0)
        dump.Save(dumpPath);
    }
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(TAVIK_TOOL, args, dir); }

    TempDir dir;
    std::string dumpPath = dir.File("game.mem");
    std::string outPath = dir.File("listing.txt");
};

TEST_F(ToolIntervalTest, ExportsFromADump) {
    const std::string a5(16, '\xA5');
    struct Case {
        std::vector<std::string> args;
        std::string content;
    };
    // Ranges widen to whole lines: 80010003 to 80010011 gives the lines at 80010000 and 80010010.
    // In the text column, bytes below 0x20 (00, 1F, 09) show as 0xA5, and the others as
    // themselves. Lines end in CR LF. The literals are split where a hex escape would otherwise
    // swallow the next digit or letter. In disasm, 80010022 to 80010025 widens to the words at
    // 80010020 and 80010024. Its padding is kept even when no comment follows.
    const Case kCases[] = {
        {{"--view", "byte", "80010003", "80010011"},
         "80010000  00 00 01 0a 41 61 7f 80 a5 b1 df ff 7e 1f 09 30  \xA5\xA5\xA5\xA5"
         "Aa\x7F\x80\xA5\xB1\xDF\xFF~\xA5\xA5"
         "0\r\n"
         "80010010  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  " +
             a5 + "\r\n"},
        // The same RAM through ku, and Large Chars on the digits alone.
        {{"--view", "word", "--large", "00010000", "0x1000F"},
         "00010000  0A010000 807F6141 FFDFB1A5 30091F7E  \xA5\xA5\xA5\xA5"
         "Aa\x7F\x80\xA5\xB1\xDF\xFF~\xA5\xA5"
         "0\r\n"},
        {{"--view", "disasm", "--large", "80010022", "80010025"},
         "80010020 3C028012 " + std::string(16, ' ') + Pad("LUI", 8) + Pad("V0,#$8012", 26) +
             "// v0 = 0x80120000\r\n" + "80010024 8C443456 " + std::string(16, ' ') + Pad("LW", 8) +
             Pad("A0,$3456(V0)", 26) + "\r\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args.at(1));
        // The dump goes before each case's own arguments and --out after them; the same outPath is
        // overwritten case by case.
        std::vector<std::string> args{"interval", "--mem", dumpPath};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--out", outPath});
        const ToolRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        // A successful export prints nothing at all.
        EXPECT_EQ(run.out + run.err, "");
        EXPECT_EQ(ReadFileBytes(outPath), c.content);
    }
}

TEST_F(ToolIntervalTest, RefusalsWriteNothing) {
    // A path in a directory that does not exist, so the write itself fails.
    const std::string inMissing = dir.File("missing/listing.txt");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the whole of stderr, or its start for usage errors
    };
    // The reversed range, and the range ending at 80200000 (one past the last RAM byte), are
    // refused with status 1. Missing --view or --out, and an address with '*', are usage errors
    // with status 2.
    const Case kCases[] = {
        {{"--mem", dumpPath, "--view", "byte", "80010010", "80010000", "--out", outPath},
         1,
         "tavik-tool: 範囲に矛盾があります\n"},
        {{"--mem", dumpPath, "--view", "byte", "801FFFF0", "80200000", "--out", outPath},
         1,
         "tavik-tool: 有効領域外です\n"},
        {{"--mem", dumpPath, "--view", "byte", "1F800000", "1F80000F", "--out", outPath},
         1,
         "tavik-tool: a memory dump holds main RAM only\n"},
        {{"--mem", dumpPath, "--view", "half", "80010000", "8001000F", "--out", inMissing},
         1,
         "tavik-tool: cannot write " + inMissing + ": No such file or directory\n"},
        {{"--mem", dumpPath, "80010000", "8001000F", "--out", outPath},
         2,
         "tavik-tool: interval needs --view"},
        {{"--mem", dumpPath, "--view", "dword", "80010000", "8001000F", "--out", outPath},
         2,
         "tavik-tool: --view must be byte, half, word or disasm"},
        {{"--mem", dumpPath, "--view", "byte", "80010000", "8001000F"},
         2,
         "tavik-tool: interval needs --out FILE"},
        {{"--mem", dumpPath, "--view", "byte", "8001*000", "8001000F", "--out", outPath},
         2,
         "tavik-tool: START and END are hexadecimal addresses"},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> args{"interval"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = Tool(args);
        SCOPED_TRACE(run.err);
        EXPECT_EQ(run.status, c.status);
        // Only the start is compared, since usage errors go on with the usage text; the count
        // below keeps every refusal to one line.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        // Every refusal must leave no output file, even one that fails only at the write.
        EXPECT_FALSE(std::filesystem::exists(outPath));
    }
    // The failed write must not create the missing directory either.
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

// Exporting from the live console and from a full dump of it must give byte-identical files.
TEST(ToolIntervalOnConsoleTest, TheConsoleGivesTheSameFileAsItsDump) {
    ToolOnConsole tool;
    TempDir dir;
    // All 0x200000 bytes of main RAM are saved first, as the dump that each live export is
    // compared against.
    ASSERT_EQ(tool.Run({"read", "80000000", "200000", "--out", dir.File("now.mem")}).status, 0);
    for (const std::string view : {"disasm", "byte"}) {
        SCOPED_TRACE(view);
        const std::string live = dir.File("live-" + view);
        const std::string saved = dir.File("dump-" + view);
        const ToolRun run =
            tool.Run({"interval", "--view", view, "80010000", "800101FF", "--out", live});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(tool.Run({"interval", "--mem", dir.File("now.mem"), "--view", view, "80010000",
                            "800101FF", "--out", saved})
                      .status,
                  0);
        const std::string text = ReadFileBytes(live);
        EXPECT_EQ(text, ReadFileBytes(saved));
        // 0x80010000 to 0x800101FF is 512 bytes: 32 lines of 16 in the byte view, and 128 words,
        // one per line, in the disassembly.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), view == "byte" ? 32 : 128);
    }
    // Neither read nor interval stops the game.
    EXPECT_TRUE(tool.console.GameRunning());
}

}  // namespace
}  // namespace tavik::test
