// The interval export's bytes in every view: columns, alignment, labels,
// comments and the character column, byte for byte with CRLF line ends.
#include "interval/interval_text.h"

#include <gtest/gtest.h>

#include <string>

#include "labels/comment_table.h"
#include "labels/label_table.h"
#include "platform/cp932.h"
#include "support/code_image.h"

namespace tavik {
namespace {

using test::CodeImage;
using test::IType;
using namespace test;  // register names

const std::string kCrLf = "\r\n";
const std::string kA5(1, '\xA5');
const std::string kNoLabel(16, ' ');
// "ライフカウンタ" in CP932: seven two-byte characters, some trail bytes ASCII letters.
const std::string kCounter = "\x83\x89\x83\x43\x83\x74\x83\x4A\x83\x45\x83\x93\x83\x5E";

// `text` blank-padded to `width` bytes: a column of the listing.
std::string Pad(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

struct IntervalTextTest : ::testing::Test {
    IntervalTextTest() {
        // Every class of byte the character column meets.
        dump.Put(0x80010000, {0x0A010000, 0x807F6141, 0xFFDFB1A5, 0x30091F7E});
        code.Put(0x80010000, {IType(0x0F, kZero, kV0, 0x8012),    // lui v0,#$8012
                              IType(0x23, kV0, kA0, 0x3456),      // lw a0,$3456(v0)
                              test::Jal(0x80012340),              // jal
                              IType(0x09, kZero, kA0, 0x0041)});  // addiu a0,zero,$0041
        disassembler.SetLabels(&tables);
    }

    // The export of [start, end] of `image` the way the command reads it.
    std::string Export(const CodeImage& image, PsxAddress start, PsxAddress end) {
        const IntervalSpan span = AlignInterval(style.mode, start, end);
        const auto from = image.bytes.begin() + (span.start - image.base);
        const std::vector<std::uint8_t> bytes(from, from + span.length);
        return IntervalText(style, span.start, bytes, disassembler, {}, Utf8ToCp932);
    }

    CodeImage dump{0x80010000, 0x40};
    CodeImage code{0x80010000, 0x40};
    IntervalStyle style;
    test::TextTables tables;
    CDisassembler disassembler;
};

TEST_F(IntervalTextTest, DumpViewsLineByLine) {
    const std::string chars =
        std::string(4, '\xA5') + "Aa\x7F\x80\xA5\xB1\xDF\xFF~" + kA5 + kA5 + "0";
    struct Case {
        ViewMode mode;
        bool upper;
        bool characters;
        std::string expected;
    };
    const Case kCases[] = {
        {ViewMode::Byte, false, true,
         "80010000  00 00 01 0a 41 61 7f 80 a5 b1 df ff 7e 1f 09 30  " + chars + kCrLf +
             "80010010  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  " +
             std::string(16, '\xA5') + kCrLf},
        {ViewMode::HalfWord, false, true,
         "80010000  0000 0a01 6141 807f b1a5 ffdf 1f7e 3009  " + chars + kCrLf +
             "80010010  0000 0000 0000 0000 0000 0000 0000 0000  " + std::string(16, '\xA5') +
             kCrLf},
        {ViewMode::Word, false, false,
         "80010000  0a010000 807f6141 ffdfb1a5 30091f7e" + kCrLf +
             "80010010  00000000 00000000 00000000 00000000" + kCrLf},
        // Large Chars: the hex digits only, never the characters.
        {ViewMode::Byte, true, true,
         "80010000  00 00 01 0A 41 61 7F 80 A5 B1 DF FF 7E 1F 09 30  " + chars + kCrLf +
             "80010010  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  " +
             std::string(16, '\xA5') + kCrLf},
        {ViewMode::Word, true, true,
         "80010000  0A010000 807F6141 FFDFB1A5 30091F7E  " + chars + kCrLf +
             "80010010  00000000 00000000 00000000 00000000  " + std::string(16, '\xA5') + kCrLf},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        style.mode = c.mode;
        style.upperCase = c.upper;
        style.columns.characters = c.characters;
        // 80010003-80010011 covers the whole lines of 80010000 and 80010010.
        EXPECT_EQ(Export(dump, 0x80010003, 0x80010011), c.expected);
    }
}

TEST_F(IntervalTextTest, DisassemblyAlignsToWords) {
    style.mode = ViewMode::Disassembly;
    EXPECT_EQ(Export(code, 0x80010002, 0x80010005),
              "80010000 3c028012 " + kNoLabel + Pad("lui", 8) + Pad("v0,#$8012", 26) +
                  "// v0 = 0x80120000" + kCrLf + "80010004 8c443456 " + kNoLabel + Pad("lw", 8) +
                  Pad("a0,$3456(v0)", 26) + kCrLf);
}

TEST_F(IntervalTextTest, DisassemblyPairsLuiAcrossLines) {
    style.mode = ViewMode::Disassembly;
    disassembler.SetOption(DisasmOption::LuiToAddress, true);
    const std::string text = Export(code, 0x80010000, 0x80010007);
    EXPECT_NE(text.find(Pad("a0,$80123456", 26) + kCrLf), std::string::npos) << text;
}

// The tables give UTF-8; the file holds CP932, its columns cut between two
// characters, never inside one (a blank takes the half that does not fit).
TEST_F(IntervalTextTest, LabelsAreCp932CutToTheirColumns) {
    style.mode = ViewMode::Disassembly;
    style.columns.comment = false;
    const std::string& counter = kCounter;
    const std::string left = "\x8E\x63\x82\xE8";
    tables.labels[0x80010000] = "abcdefghijklmno";  // 15 characters, the most a label has
    tables.labels[0x80010004] = "ライフカウンタ";   // 7 two-byte characters
    tables.labels[0x80010008] = "aライフカウンタ残り";
    tables.labels[0x80012340] = "aライフカウンタ残りライフカ";  // jal's target, in the operands
    const std::string text = Export(code, 0x80010000, 0x8001000B);
    EXPECT_EQ(text, "80010000 3c028012 abcdefghijklmno " + Pad("lui", 8) + Pad("v0,#$8012", 26) +
                        kCrLf + "80010004 8c443456 " + Pad(counter, 16) + Pad("lw", 8) +
                        Pad("a0,$3456(v0)", 26) + kCrLf + "80010008 0c0048d0 a" + counter + " " +
                        Pad("jal", 8) + "a" + counter + left + "\x83\x89\x83\x43\x83\x74" + " " +
                        kCrLf);
}

// The editor's own tables, as the window hands them over: what was typed
// comes out as the bytes they store, not as the UTF-8 the screens show.
TEST_F(IntervalTextTest, TheEditorsTablesComeOutAsStored) {
    style.mode = ViewMode::Disassembly;
    LabelTable labels;
    CommentTable comments;
    labels.SetLabel(0x80010000, kCounter);
    comments.SetComment(0x80010000, kCounter + " x=1");
    disassembler.SetLabels(&labels);
    style.comments = &comments;
    EXPECT_EQ(Export(code, 0x80010000, 0x80010003), "80010000 3c028012 " + Pad(kCounter, 16) +
                                                        Pad("lui", 8) + Pad("v0,#$8012", 26) +
                                                        kCounter + " x=1" + kCrLf);
}

TEST_F(IntervalTextTest, LargeCharsLeavesLabelsAndCommentsAlone) {
    style.mode = ViewMode::Disassembly;
    style.upperCase = true;
    style.comments = &tables;
    // CP932 trail bytes can be ASCII letters: 83 62 and 83 61 hold 'b' and 'a'.
    tables.labels[0x80012340] = "subッヂx";
    const std::string label = "sub\x83\x62\x83\x61x";
    tables.labels[0x80010008] = "call_it";
    tables.comments[0x80010004] = "テスト x=1";
    const std::string comment = "\x83\x65\x83\x58\x83\x67 x=1";
    EXPECT_EQ(Export(code, 0x80010000, 0x8001000F),
              "80010000 3C028012 " + kNoLabel + Pad("LUI", 8) + Pad("V0,#$8012", 26) +
                  "// v0 = 0x80120000" + kCrLf +
                  // A user's comment wins over the decoder's, bytes as they are.
                  "80010004 8C443456 " + kNoLabel + Pad("LW", 8) + Pad("A0,$3456(V0)", 26) +
                  comment + kCrLf +
                  // The call's label, in the operands and the decoder's comment.
                  "80010008 0C0048D0 " + Pad("call_it", 16) + Pad("JAL", 8) + Pad(label, 26) +
                  "// " + label + "()" + kCrLf + "8001000C 24040041 " + kNoLabel + Pad("ADDIU", 8) +
                  Pad("A0,ZERO,#$0041", 26) + "// a0 = zero + 0x0041" + kCrLf);
}

TEST_F(IntervalTextTest, ColumnsCanBeLeftOut) {
    style.mode = ViewMode::Disassembly;
    style.columns.data = false;
    style.columns.label = false;
    style.columns.comment = false;
    tables.labels[0x80010000] = "start";
    EXPECT_EQ(Export(code, 0x80010000, 0x80010003),
              "80010000 " + Pad("lui", 8) + Pad("v0,#$8012", 26) + kCrLf);

    style.columns = {};
    disassembler.SetComment(false);  // the decoder's comment goes with its option
    EXPECT_EQ(
        Export(code, 0x80010000, 0x80010003),
        "80010000 3c028012 " + Pad("start", 16) + Pad("lui", 8) + Pad("v0,#$8012", 26) + kCrLf);
}

TEST(AlignIntervalTest, WholeLinesOfTheMode) {
    struct Case {
        ViewMode mode;
        PsxAddress start, end;
        PsxAddress first;
        std::uint32_t length;
    };
    const Case kCases[] = {
        {ViewMode::Byte, 0x80010003, 0x80010011, 0x80010000, 0x20},
        {ViewMode::Word, 0x80010010, 0x80010010, 0x80010010, 0x10},
        {ViewMode::Disassembly, 0x80010002, 0x80010005, 0x80010000, 8},
        {ViewMode::Disassembly, 0x801FFFFD, 0x801FFFFF, 0x801FFFFC, 4},
        {ViewMode::HalfWord, 0x1F800000, 0x1F8003FF, 0x1F800000, 0x400},
    };
    for (const Case& c : kCases) {
        const IntervalSpan span = AlignInterval(c.mode, c.start, c.end);
        EXPECT_EQ(span.start, c.first) << std::hex << c.start;
        EXPECT_EQ(span.length, c.length) << std::hex << c.start;
    }
}

}  // namespace
}  // namespace tavik
