// tavik-tool disasm and asm, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool/run_tool.h"

namespace tavik {
namespace {

using test::ToolRun;

// Each test gets its own temporary directory, and Run hands it to the tool, so files written
// through dir.File are where the tool looks for them.
struct ToolDisasm : ::testing::Test {
    test::TempDir dir;
    ToolRun Run(const std::vector<std::string>& args) {
        return test::RunTool(TAVIK_TOOL_PATH, args, dir);
    }
};

TEST_F(ToolDisasm, PrintsEveryFieldOfEachLineSeparatedByTabs) {
    // Words are decoded at consecutive addresses from 80010000. The lui sets v0 to 0x80010000, so
    // the addiu of 0xfff0 (-16) shows as li v0,#$8000fff0. The bne at 80010008 with offset 2 lands
    // at 8001000c + 2*4 = 80010014.
    const ToolRun run = Run({"disasm", "--option", "0", "--reg", "v0=5", "--words", "3c028001",
                             "2442fff0", "14400002", "03e00008"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "80010000\t3c028001\tlui\tv0,#$8001\t// v0 = "
              "0x80010000\t1\tffffffff\t80010004\t80010004\tffffffff\t0\t-1\n"
              "80010004\t2442fff0\tli\tv0,#$8000fff0\t// v0 = "
              "0x8000fff0\t1\t8000fff0\t80010008\t80010008\tffffffff\t0\t-1\n"
              "80010008\t14400002\tbne\tv0,zero,$80010014\t// if(v0!=zero) goto "
              "0x80010014\t3\t80010014\t80010014\t"
              "80010014\tffffffff\t0\t-1\n"
              "8001000c\t03e00008\tjr\tra\t// "
              "return\t5\tffffffff\t00000000\t00000000\tffffffff\t1\t-1\n");
}

TEST_F(ToolDisasm, ReadsALittleEndianFileFromTheBaseAddress) {
    {
        std::ofstream file(dir.File("code.bin"), std::ios::binary);
        // Six bytes hold one whole little-endian word, aca40004. The other two are reported on
        // stderr but do not change the status.
        file.write("\x04\x00\xa4\xac\x01\x02", 6);  // sw a0,$0004(a1) and two stray bytes
    }
    const ToolRun run = Run(
        {"disasm", "--no-comment", "--option", "5", "--base", "BFC00000", dir.File("code.bin")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "bfc00000\taca40004\tsw\ta0,$0004(a1)"
              "\t\t1\tffffffff\tbfc00004\tbfc00004\tffffffff\t0\t2\n");
    EXPECT_EQ(run.err, "tavik-tool: the last 2 bytes do not make a whole word and are not shown: " +
                           dir.File("code.bin") + "\n");
}

TEST_F(ToolDisasm, RefusesBadArguments) {
    // Each case lacks a required argument or has one the tool refuses: an unknown option number,
    // an unknown register, a non-hex base or word, or asm with no lines.
    const std::vector<std::vector<std::string>> cases = {
        {"disasm"},
        {"disasm", "--words"},
        {"disasm", "--option", "6", "--words", "0"},
        {"disasm", "--reg", "v9=1", "--words", "0"},
        {"disasm", "--base", "xyz", "--words", "0"},
        {"disasm", "--words", "12345678g"},
        {"asm"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
        const ToolRun run = Run(args);
        // Usage errors exit with 2 and print nothing on stdout, unlike an assembly failure, which
        // exits with 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
    // A missing or unreadable FILE: tests/tool/tool_file_error_test.cpp.
}

// Larger than one read: every word is shown, the last at its address.
TEST_F(ToolDisasm, ReadsAWholeLargeFile) {
    // The last word's address is 0x80010000 + 39999*4 = 0x800370FC.
    constexpr int kWords = 40000;
    {
        std::ofstream file(dir.File("big.bin"), std::ios::binary);
        for (int i = 0; i < kWords; ++i) file.write("\x08\x00\xe0\x03", 4);  // jr ra
    }
    const ToolRun run = Run({"disasm", "--no-comment", dir.File("big.bin")});
    EXPECT_EQ(run.status, 0);
    // One newline per word shows that no word was lost or split between reads.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), kWords);
    EXPECT_TRUE(run.out.ends_with(
        "\n800370fc\t03e00008\tjr\tra\t\t5\tffffffff\t00000000\t00000000\tffffffff\t1\t-1\n"));
}

TEST_F(ToolDisasm, AssemblesLinesAtConsecutiveAddresses) {
    // Lines go at 80020000 + 4n. The beq at 80020004 counts from its delay slot 80020008:
    // (0x80020024 - 0x80020008) / 4 = 7.
    const ToolRun run =
        Run({"asm", "--base", "80020000", "lw t0,$0010(sp)", "beq v0,zero,$80020024", "nop"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "8FA80010\n10400007\n00000000\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(ToolDisasm, ReportsALineThatDoesNotAssemble) {
    // The assembler refuses -16 in this form. The line before it is still printed, and the status
    // is 1.
    const ToolRun run = Run({"asm", "jr ra", "addiu v0,v0,-16"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "03E00008\n");
    EXPECT_EQ(run.err, "error: cannot assemble: addiu v0,v0,-16\n");
}

}  // namespace
}  // namespace tavik
