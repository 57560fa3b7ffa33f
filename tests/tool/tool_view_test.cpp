// tavik-tool view: the memory editor's screen as a script reads it, line for
// line, over bytes the same console was given with `write` just before.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/scripted_port.h"
#include "support/temp_dir.h"
#include "tool/run_tool.h"
#include "tool/tool_in_process.h"

namespace tavik::test {
namespace {

using TextLines = std::vector<std::string>;

// Runs tavik-tool's view command and compares its stdout, split into lines, with the editor's
// screen text. Each mode prints a header, then one row per 16 bytes with hex units and a character
// column, or one row per instruction in disasm mode. Most tests first give the in-process console
// bytes with write and then view them. Others show how the start address picks a region and is
// held back at its end, how failed reads print unknown rows and exit 1, and how bad arguments exit
// with a usage line.
const std::string kByteHeader =
    "          +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  0123456789ABCDEF";
const std::string kHalfHeader =
    "            +0   +2   +4   +6   +8   +A   +C   +E  0123456789ABCDEF";
const std::string kWordHeader = "                +0       +4       +8       +C  0123456789ABCDEF";
const std::string kDisasmHeader =
    " address  data     label           instruction                       comment";

// Two lines of every byte class the character column knows: printable ASCII
// (a blank among them), control bytes, 7F-A0, half-width katakana A1-DF
// (U+FF61 onwards) and the bytes past them.
const std::string kRow0Bytes = "414200207E7F80A0A1B1DFE01F610AFF";
// There is one character per byte of kRow0Bytes. Printable bytes stand for themselves, with 20 as
// a blank, and the others show as '.'. The exceptions are A1, B1 and DF, each written as a
// three-byte UTF-8 sequence.
const std::string kRow0Chars = "AB. ~...\xEF\xBD\xA1\xEF\xBD\xB1\xEF\xBE\x9F..a..";
const std::string kRow1Bytes = "3412CDAB7856341248494A4B4C4D4E4F";
// Here CD and AB fall in the katakana range and take three bytes each, while both 12 bytes show as
// '.'.
const std::string kRow1Chars = "4.\xEF\xBE\x8D\xEF\xBD\xABxV4.HIJKLMNO";

// getline drops each '\n', so text that ends in a newline gives no empty last line.
TextLines SplitLines(const std::string& text) {
    TextLines lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A disassembly line: each text at its column, blanks between, none after.
std::string At(std::initializer_list<std::pair<std::size_t, std::string>> pieces) {
    std::string line;
    for (const auto& [column, text] : pieces) {
        line.resize(column, ' ');
        line += text;
    }
    return line;
}

struct ToolView : ::testing::Test {
    // ASSERT_EQ in a helper returns only from the helper. A failed write marks the test failed,
    // but the caller still goes on to its view.
    void Write(ToolOnConsole& tool, const std::string& address, const std::string& bytes) {
        const ToolRun run = tool.Run({"write", address, bytes});
        ASSERT_EQ(run.status, tool::kExitOk) << run.err;
    }
};

TEST_F(ToolView, ShowsTheWrittenBytesAsTheEditorPaintsThem) {
    struct Case {
        const char* name;
        std::vector<std::string> view;  // the command and its arguments
        TextLines lines;
    };
    // The half case shows 8001000F from 80010000, because the view starts at the line holding
    // ADDR. Units are little-endian: bytes 41 42 show as 4241, and 41 42 00 20 show as the word
    // 20004241.
    const Case cases[] = {
        {"bytes by default",
         {"view", "80010000", "2"},
         {kByteHeader, "80010000  41 42 00 20 7e 7f 80 a0 a1 b1 df e0 1f 61 0a ff  " + kRow0Chars,
          "80010010  34 12 cd ab 78 56 34 12 48 49 4a 4b 4c 4d 4e 4f  " + kRow1Chars}},
        {"half words from the line of ADDR",
         {"view", "--mode", "half", "8001000F", "2"},
         {kHalfHeader, "80010000  4241 2000 7f7e a080 b1a1 e0df 611f ff0a  " + kRow0Chars,
          "80010010  1234 abcd 5678 1234 4948 4b4a 4d4c 4f4e  " + kRow1Chars}},
        {"words",
         {"view", "--mode", "word", "0x80010010", "1"},
         {kWordHeader, "80010010  abcd1234 12345678 4b4a4948 4f4e4d4c  " + kRow1Chars}},
        {"marks before the units they fall in",
         {"view", "--mode", "word", "--mark", "80010013", "--mark", "80010000", "--mark",
          "8001001C", "80010000", "2"},
         {kWordHeader, "80010000 >20004241 a0807f7e e0dfb1a1 ff0a611f  " + kRow0Chars,
          "80010010 >abcd1234 12345678 4b4a4948>4f4e4d4c  " + kRow1Chars}},
        {"a mark in byte mode, large chars",
         {"view", "--upper", "--mark", "80010013", "80010000", "2"},
         {kByteHeader, "80010000  41 42 00 20 7E 7F 80 A0 A1 B1 DF E0 1F 61 0A FF  " + kRow0Chars,
          "80010010  34 12 CD>AB 78 56 34 12 48 49 4A 4B 4C 4D 4E 4F  " + kRow1Chars}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool;
        Write(tool, "80010000", kRow0Bytes + kRow1Bytes);
        // A mark puts '>' in place of the blank before the unit holding it. 80010013 lies in the
        // word 80010010..80010013, so '>' precedes abcd1234. In byte mode the same mark falls on
        // AB, the fourth byte of its line. --upper changes only the hex digits.
        const ToolRun run = tool.Run(c.view);
        EXPECT_EQ(run.status, tool::kExitOk) << run.err;
        EXPECT_EQ(SplitLines(run.out), c.lines);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(tool.console.GameRunning()) << "the editor's hold is let go";
    }
}

TEST_F(ToolView, TheAddressChoosesTheRegionAndItsEndHoldsTheViewBack) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> writes;  // address, bytes
        std::vector<std::string> view;
        TextLines lines;
    };
    const std::string fill16 = "000102030405060708090A0B0C0D0E0F";
    // A view is held back so that its last row ends at the region's end. From 1F8003F8, two rows
    // would pass 1F8003FF, so they start at 1F8003E0; from 801FFFFF, four rows start at 801FFFC0.
    // The expected 80145670 for 12345678 agrees with keeping its low 21 bits, 0x145678, and taking
    // the line start.
    const Case cases[] = {
        {"the Scratch Pad",
         {{"1F800100", kRow0Bytes}},
         {"view", "1F800100", "1"},
         {kByteHeader, "1f800100  41 42 00 20 7e 7f 80 a0 a1 b1 df e0 1f 61 0a ff  " + kRow0Chars}},
        {"the Scratch Pad's end",
         {{"1F8003E0", kRow1Bytes + kRow0Bytes}},
         {"view", "1F8003F8", "2"},
         {kByteHeader, "1f8003e0  34 12 cd ab 78 56 34 12 48 49 4a 4b 4c 4d 4e 4f  " + kRow1Chars,
          "1f8003f0  41 42 00 20 7e 7f 80 a0 a1 b1 df e0 1f 61 0a ff  " + kRow0Chars}},
        // A fresh editor's cache sits there already: the window's first read fills it.
        {"the bottom of k0",
         {{"80000700", kRow0Bytes}},
         {"view", "80000700", "1"},
         {kByteHeader, "80000700  41 42 00 20 7e 7f 80 a0 a1 b1 df e0 1f 61 0a ff  " + kRow0Chars}},
        {"an address of no region goes to k0",
         {{"80145670", kRow1Bytes}},
         {"view", "12345678", "1"},
         {kByteHeader, "80145670  34 12 cd ab 78 56 34 12 48 49 4a 4b 4c 4d 4e 4f  " + kRow1Chars}},
        {"the end of k0",
         {{"801FFFC0", kRow0Bytes + kRow1Bytes + fill16 + "48656C6C6F2C2020776F726C64202020"}},
         {"view", "--mode", "half", "801FFFFF", "4"},
         {kHalfHeader, "801fffc0  4241 2000 7f7e a080 b1a1 e0df 611f ff0a  " + kRow0Chars,
          "801fffd0  1234 abcd 5678 1234 4948 4b4a 4d4c 4f4e  " + kRow1Chars,
          "801fffe0  0100 0302 0504 0706 0908 0b0a 0d0c 0f0e  ................",
          // The blanks that end the line are trimmed.
          "801ffff0  6548 6c6c 2c6f 2020 6f77 6c72 2064 2020  Hello,  world"}},
        {"the end of k0 in Disassembly",
         {{"801FFFF8", "F0FF42240800E003"}},
         {"view", "--mode", "disasm", "801FFFFF", "2"},
         {kDisasmHeader,
          At({{0, " 801ffff8 2442fff0"},
              {35, "addiu"},
              {43, "v0,v0,#$fff0"},
              {69, "// v0 = v0 - 0x0010"}}),
          At({{0, " 801ffffc 03e00008"}, {35, "jr"}, {43, "ra"}, {69, "// return"}})}},
    };
    // In disasm mode the two rows from 801FFFFF start at 801FFFF8, so the last word ends at
    // 801FFFFF. Each case gets a fresh console.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool;
        // The writes go in order, all before the view.
        for (const auto& [address, bytes] : c.writes) Write(tool, address, bytes);
        const ToolRun run = tool.Run(c.view);
        EXPECT_EQ(run.status, tool::kExitOk) << run.err;
        EXPECT_EQ(SplitLines(run.out), c.lines);
        EXPECT_EQ(run.err, "");
    }
}

// Words and their text as the disassembler's own tests give them; the
// registers of a Caetla cartridge change none of it with the default options.
TEST_F(ToolView, DisassemblyOfKnownWords) {
    // Each group of eight hex digits is four bytes in memory order, so the first group reads back
    // as the word 2442fff0.
    const std::string words =
        "F0FF4224"
        "0040000C"
        "0800E003"
        "00000000"
        "1000A88F"
        "0180023C"
        "C0400900"
        "000000FC";
    // A start of 80010002 shows from 80010000, the word holding it. The mark at 80010007 falls in
    // the word at 80010004, whose row begins with '>'. fc000000's row is only its address and
    // data, and nop and lw carry no comment column.
    const TextLines lines = {
        kDisasmHeader,
        At({{0, " 80010000 2442fff0"},
            {35, "addiu"},
            {43, "v0,v0,#$fff0"},
            {69, "// v0 = v0 - 0x0010"}}),
        At({{0, ">80010004 0c004000"}, {35, "jal"}, {43, "$80010000"}, {69, "// 0x80010000()"}}),
        At({{0, " 80010008 03e00008"}, {35, "jr"}, {43, "ra"}, {69, "// return"}}),
        At({{0, " 8001000c 00000000"}, {35, "nop"}}),
        At({{0, " 80010010 8fa80010"}, {35, "lw"}, {43, "t0,$0010(sp)"}}),
        At({{0, " 80010014 3c028001"}, {35, "lui"}, {43, "v0,#$8001"}, {69, "// v0 = 0x80010000"}}),
        At({{0, " 80010018 000940c0"}, {35, "sll"}, {43, "t0,t1,#03"}, {69, "// t0 = t1 << 3"}}),
        " 8001001c fc000000",
    };
    // The same lines are expected with and without the Caetla option.
    for (const bool caetla : {false, true}) {
        SCOPED_TRACE(caetla ? "Caetla" : "Action Replay");
        ToolOnConsole tool(caetla);
        tool.console.RunFor(50);  // the game has set its registers
        Write(tool, "80010000", words);
        const ToolRun run =
            tool.Run({"view", "--mode", "disasm", "--mark", "80010007", "80010002", "8"});
        EXPECT_EQ(run.status, tool::kExitOk) << run.err;
        EXPECT_EQ(SplitLines(run.out), lines);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(tool.console.GameRunning());
    }
}

TEST_F(ToolView, AFailedReadShowsUnknownBytesAndFails) {
    // silent is declared outside the cases so that it outlives each tool that is switched over to
    // it.
    ScriptedPort silent;
    struct Case {
        const char* name;
        std::function<void(ToolOnConsole&)> fail;
        std::string err;
    };
    // In both cases the view still prints its header and both rows, then exits kExitFailed with
    // one error line on stderr.
    const Case cases[] = {
        {"no game", [](ToolOnConsole& tool) { tool.console.SetGamePresent(false); },
         "tavik-tool: Error: PSX must be in a game to start this operation !!\n"},
        {"card silent",
         [&](ToolOnConsole& tool) {
             tool.link.SetPortIo(silent);
             tool.clock.setStepPerRead(100);  // let the handshake's time limits run out
         },
         "tavik-tool: Communication Problems ! (no answer from the console at port 0x310)\n"},
    };
    // Word mode has four units, so there are four groups of '?', one for each word that could not
    // be read, and every character is '.'.
    const std::string unknown = "  ???????? ???????? ???????? ????????  ................";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolOnConsole tool;
        c.fail(tool);
        const ToolRun run = tool.Run({"view", "--mode", "word", "BFC00010", "2"});
        EXPECT_EQ(run.status, tool::kExitFailed);
        EXPECT_EQ(SplitLines(run.out),
                  (TextLines{kWordHeader, "bfc00010" + unknown, "bfc00020" + unknown}));
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(ToolViewUsage, BadArgumentsSayWhatIsWrong) {
    const std::string usage =
        " (usage: tavik-tool [--target sim|ports|gdb] [--port 0x310] [--caetla] view [--mode "
        "byte|half|word|disasm] [--upper] [--mark ADDR]... ADDR LINES  (the memory editor's "
        "screen; LINES decimal, at most 64, 256 with --mode disasm; exit 1 after the rows when a "
        "read fails))\n";
    const std::string dumpCap =
        "LINES must be a decimal number from 1 to 64 (256 with --mode disasm)";
    struct Case {
        std::vector<std::string> args;
        std::string why;
    };
    // Each run must exit kExitUsage with nothing on stdout, and stderr must hold the reason
    // followed by the usage text. LINES must be decimal, so 0x10 is refused though it is small. 65
    // passes the limit of 64, and 257 passes the 256 of disasm, which has its own message.
    // 180000000 has nine hex digits. --mode with nothing after it is refused like an unknown mode.
    const Case cases[] = {
        {{"view", "--mode", "dword", "80010000", "4"}, "--mode must be byte, half, word or disasm"},
        {{"view", "80010000", "4", "--mode"}, "--mode must be byte, half, word or disasm"},
        {{"view", "--mode", "half", "80010000", "65"}, dumpCap},
        {{"view", "80010000", "0"}, dumpCap},
        {{"view", "80010000", "0x10"}, dumpCap},
        {{"view", "--mode", "disasm", "80010000", "257"},
         "LINES must be a decimal number from 1 to 256 with --mode disasm"},
        {{"view", "8001G000", "4"}, "ADDR is a hexadecimal number"},
        {{"view", "180000000", "4"}, "ADDR is a hexadecimal number"},
        {{"view", "80010000"}, "view needs ADDR and LINES"},
        {{"view", "80010000", "4", "5"}, "view needs ADDR and LINES"},
        {{"view", "--mark", "8001*000", "80010000", "4"}, "--mark needs a hexadecimal address"},
        {{"view", "--lines", "4", "80010000"}, "unexpected argument --lines"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string name;
        // The trace lists the arguments, each followed by a blank.
        for (const std::string& arg : c.args) name += arg + " ";
        SCOPED_TRACE(name);
        const ToolRun run = RunTool(TAVIK_TOOL, c.args, dir);
        EXPECT_EQ(run.status, tool::kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tavik-tool: " + c.why + usage);
    }
}

}  // namespace
}  // namespace tavik::test
