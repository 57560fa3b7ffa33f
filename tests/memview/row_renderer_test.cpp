// The painted text of every mode, byte for byte.
#include "memview/row_renderer.h"

#include <gtest/gtest.h>

#include <map>

#include "memview/memory_view.h"
#include "support/fake_lookups.h"
#include "support/fake_memory_source.h"

namespace tavik {
namespace {

using test::FakeMemorySource;

// Katakana cells: U+FF61 (A1), U+FF71 (B1), U+FF9F (DF), U+FF8D (CD), U+FF6B (AB).
const std::string kRow0Chars = "AB. ~...\xEF\xBD\xA1\xEF\xBD\xB1\xEF\xBE\x9F..a..";
// The second row's bytes traced: 0x34 is '4', 0x12 the placeholder '.', 0xCD and 0xAB katakana,
// 0x78 'x', 0x56 'V', 0x34 '4', 0x12 '.', then HIJKLMNO.
const std::string kRow1Chars = "4.\xEF\xBE\x8D\xEF\xBD\xABxV4.HIJKLMNO";

// The view reads from the fake source. The disassembler takes its labels from lookups and has
// LuiToLi on, and the style takes its comments from the same lookups.
struct RowRendererTest : ::testing::Test {
    FakeMemorySource source;
    MemoryView view{source};
    RowRenderer renderer;
    CDisassembler disasm;
    std::array<std::uint32_t, 32> registers{};
    test::TextTables lookups;
    std::vector<PsxAddress> marks;
    RowStyle style;

    void SetUp() override {
        // Every byte class of the character column.
        source.Put(0x80010000, {0x41, 0x42, 0x00, 0x20, 0x7E, 0x7F, 0x80, 0xA0, 0xA1, 0xB1, 0xDF,
                                0xE0, 0x1F, 0x61, 0x0A, 0xFF});
        source.Put(0x80010010, {0x34, 0x12, 0xCD, 0xAB, 0x78, 0x56, 0x34, 0x12, 'H', 'I', 'J', 'K',
                                'L', 'M', 'N', 'O'});
        // lui v0,$8001; addiu v0,v0,$fff0; jr ra; nop
        source.Put(0x80010020, {0x01, 0x80, 0x02, 0x3C, 0xF0, 0xFF, 0x42, 0x24, 0x08, 0x00, 0xE0,
                                0x03, 0x00, 0x00, 0x00, 0x00});
        // j $80010020
        source.Put(0x80010030, {0x08, 0x40, 0x00, 0x08});
        // The height these tests use gives ten rows under the header, as
        // AScreenIsEveryLineUnderTheHeaderInOrder checks.
        view.LayoutLines(11 * 18);
        // Rows are addressed by offset from view.base(); offset 0x10000 paints address 0x80010000.
        ASSERT_TRUE(view.JumpTo(0x80010000));
        disasm.SetLabels(&lookups);
        disasm.SetOption(DisasmOption::LuiToLi, true);
        style.comments = &lookups;
    }

    // Disassembly mode goes to DisassemblyRow with the fixture's disassembler; every other mode
    // goes to DumpRow.
    const RenderedRow& Row(ViewMode mode, std::uint32_t offset) {
        return mode == ViewMode::Disassembly
                   ? renderer.DisassemblyRow(disasm, view.cache(), view.base(), offset, style)
                   : renderer.DumpRow(mode, view.cache(), view.base(), offset, style);
    }
    std::string Line(ViewMode mode, std::uint32_t offset) {
        std::string text;
        // ComposeLine flattens the row's pieces into one text line at their columns.
        ComposeLine(Row(mode, offset), text);
        return text;
    }
    // The four instruction lines of 80010020, decoded in order like a repaint.
    std::vector<std::string> CodeLines() {
        // BeginDisassembly comes before the four decodes, and lines are decoded in address order.
        // That is what lets the lui at 80010020 pair with the addiu below it.
        renderer.BeginDisassembly(disasm, registers);
        std::vector<std::string> lines;
        for (std::uint32_t offset = 0x10020; offset < 0x10030; offset += 4)
            lines.push_back(Line(ViewMode::Disassembly, offset));
        return lines;
    }
    // Replaces the whole set of marked addresses that the style flags.
    void Mark(std::initializer_list<PsxAddress> addresses) {
        marks = addresses;
        style.marks = marks;
    }
};

TEST_F(RowRendererTest, HeadersLineUpWithTheColumnsBelowThem) {
    struct Case {
        ViewMode mode;
        std::size_t valueWidth;
    };
    for (const Case c :
         {Case{ViewMode::Byte, 2}, Case{ViewMode::HalfWord, 4}, Case{ViewMode::Word, 8}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::string_view header = HeaderText(c.mode);
        // "+0" ends over the end of the first value (digits from column 10).
        EXPECT_EQ(header.find("+0") + 2, 10 + c.valueWidth);
        // The character header "0123456789ABCDEF" starts exactly at the character column, and the
        // header ends 16 columns later.
        EXPECT_EQ(header.find("0123456789ABCDEF"),
                  static_cast<std::size_t>(CharacterColumn(c.mode)));
        EXPECT_EQ(header.size(), CharacterColumn(c.mode) + 16u);
        EXPECT_EQ(ColorGroupOf(c.mode), RowColorGroup::Dump);
        EXPECT_EQ(TextItemOf(c.mode), 1);
    }
    const std::string_view disassembly = HeaderText(ViewMode::Disassembly);
    // The disassembly header is 101 columns wide, with label at 19, instruction at 35 and comment
    // at 69. Blank rows are padded to the same width.
    EXPECT_EQ(disassembly.size(), 101u);
    EXPECT_EQ(disassembly.substr(0, 19), " address  data     ");
    EXPECT_EQ(disassembly.find("label"), 19u);
    EXPECT_EQ(disassembly.find("instruction"), 35u);
    EXPECT_EQ(disassembly.find("comment"), 69u);
    EXPECT_EQ(ColorGroupOf(ViewMode::Disassembly), RowColorGroup::Disassembly);
    EXPECT_EQ(TextItemOf(ViewMode::Disassembly), 7);
}

TEST_F(RowRendererTest, DumpRowsInEveryMode) {
    // 0x80010000 flags the first value in every mode. 0x80010013 flags the byte at 0x13, the
    // halfword at 0x12 and the word at 0x10. 0x80010020 lies on a row not painted here.
    Mark({0x80010000, 0x80010013, 0x80010020});
    struct Case {
        ViewMode mode;
        std::uint32_t offset;
        std::string text;
    };
    const Case cases[] = {
        {ViewMode::Byte, 0x10000,
         "80010000 >41 42 00 20 7e 7f 80 a0 a1 b1 df e0 1f 61 0a ff  " + kRow0Chars},
        {ViewMode::HalfWord, 0x10000,
         "80010000 >4241 2000 7f7e a080 b1a1 e0df 611f ff0a  " + kRow0Chars},
        {ViewMode::Word, 0x10000, "80010000 >20004241 a0807f7e e0dfb1a1 ff0a611f  " + kRow0Chars},
        {ViewMode::Byte, 0x10010,
         "80010010  34 12 cd>ab 78 56 34 12 48 49 4a 4b 4c 4d 4e 4f  " + kRow1Chars},
        {ViewMode::HalfWord, 0x10010,
         "80010010  1234>abcd 5678 1234 4948 4b4a 4d4c 4f4e  " + kRow1Chars},
        {ViewMode::Word, 0x10010, "80010010 >abcd1234 12345678 4b4a4948 4f4e4d4c  " + kRow1Chars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.offset);
        EXPECT_EQ(Line(c.mode, c.offset), c.text);
        const RenderedRow& row = Row(c.mode, c.offset);
        EXPECT_EQ(row.group, RowColorGroup::Dump);
        // A dump row has two pieces, hex at column 0 and characters at the character column, both
        // coloured with item 1.
        ASSERT_EQ(row.Pieces().size(), 2u);
        EXPECT_EQ(row.pieces[0].column, 0);
        EXPECT_EQ(row.pieces[1].column, CharacterColumn(c.mode));
        EXPECT_EQ(row.pieces[0].colorItem, 1);
        EXPECT_EQ(row.pieces[1].colorItem, 1);
    }
}

TEST_F(RowRendererTest, MarksJustOutsideALineFlagNothing) {
    // 0x8001000F is the last byte of the row above and 0x80010020 the first of the row below, so
    // neither flags row 0x80010010.
    Mark({0x8001000F, 0x80010020});
    EXPECT_EQ(Line(ViewMode::Word, 0x10010).substr(0, 27), "80010010  abcd1234 12345678");
}

TEST_F(RowRendererTest, UpperCaseTurnsTheHexButNotTheCharacters) {
    // Only hex digits change case; letters in the character column keep theirs.
    style.upperCase = true;
    EXPECT_EQ(Line(ViewMode::Word, 0x10010),
              "80010010  ABCD1234 12345678 4B4A4948 4F4E4D4C  " + kRow1Chars);
}

TEST_F(RowRendererTest, ThePlaceholderIsTheCallersChoice) {
    style.placeholder = "\xC2\xB7";  // U+00B7
    // In Byte mode the character column starts at 59: ten columns of address and mark, 16
    // three-column values, then one more space.
    EXPECT_EQ(Line(ViewMode::Byte, 0x10010).substr(59),
              "4\xC2\xB7\xEF\xBE\x8D\xEF\xBD\xABxV4\xC2\xB7HIJKLMNO");
}

TEST_F(RowRendererTest, UnknownBytesShowAsQuestionMarks) {
    FakeMemorySource dead;
    dead.failReads = true;
    MemoryView blind(dead);
    blind.LayoutLines(11 * 18);
    ASSERT_TRUE(blind.JumpTo(0x80010000));
    style.placeholder = "_";
    const std::string chars(16, '_');
    std::string text;
    ComposeLine(renderer.DumpRow(ViewMode::Byte, blind.cache(), blind.base(), 0x10000, style),
                text);
    EXPECT_EQ(text, "80010000  ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ??  " + chars);
    ComposeLine(renderer.DumpRow(ViewMode::HalfWord, blind.cache(), blind.base(), 0x10000, style),
                text);
    EXPECT_EQ(text, "80010000  ???? ???? ???? ???? ???? ???? ???? ????  " + chars);
    style.upperCase = true;
    ComposeLine(renderer.DumpRow(ViewMode::Word, blind.cache(), blind.base(), 0x10000, style),
                text);
    EXPECT_EQ(text, "80010000  ???????? ???????? ???????? ????????  " + chars);
    style.upperCase = false;
    renderer.BeginDisassembly(disasm, registers);
    ComposeLine(renderer.DisassemblyRow(disasm, blind.cache(), blind.base(), 0x1000C, style), text);
    EXPECT_EQ(text, " 8001000c ???????? " + std::string(101 - 19, ' '));
}

// breakPc puts '*' before the mnemonic at 80010028. The mark at 80010026 lies inside the word at
// 80010024, so that line gets '>'. The user comment is cut to its 32-column width, "A comment far
// too long for its c".
TEST_F(RowRendererTest, DisassemblyRowsWithLabelsBreakMarksAndComments) {
    lookups.labels[0x80010020] = "main";
    lookups.labels[0x8001002C] = "ループ";
    lookups.comments[0x80010028] = "Back to Caller";
    lookups.comments[0x8001002C] = "A comment far too long for its column";
    style.breakPc = 0x80010028;
    Mark({0x80010026});
    // The addiu pairs with the lui above into li: 0x80010000 plus the sign-extended 0xfff0 (-0x10)
    // gives 0x8000fff0. Each paired line gets an automatic "// v0 = ..." comment.
    const std::vector<std::string> expected = {
        " 80010020 3c028001 main            lui     v0,#$8001                 // v0 = "
        "0x80010000              ",
        ">80010024 2442fff0                 li      v0,#$8000fff0             // v0 = "
        "0x8000fff0              ",
        " 80010028 03e00008                *jr      ra                        Back to Caller  "
        "                ",
        " 8001002c 00000000 ループ             nop                               A comment far "
        "too long for its c",
    };
    EXPECT_EQ(CodeLines(), expected);

    style.upperCase = true;
    const std::vector<std::string> upper = {
        " 80010020 3C028001 main            LUI     V0,#$8001                 // V0 = "
        "0X80010000              ",
        ">80010024 2442FFF0                 LI      V0,#$8000FFF0             // V0 = "
        "0X8000FFF0              ",
        " 80010028 03E00008                *JR      RA                        Back to Caller  "
        "                ",
        " 8001002C 00000000 ループ             NOP                               A comment far "
        "too long for its c",
    };
    // Upper case turns mnemonics, registers, hex and automatic comments, but not labels or user
    // comments.
    EXPECT_EQ(CodeLines(), upper) << "labels and user comments keep their case";
}

TEST_F(RowRendererTest, LargeCharsLeaveALabelInTheOperandsAsItIs) {
    lookups.labels[0x80010020] = "main_Loop";
    style.upperCase = true;
    renderer.BeginDisassembly(disasm, registers);
    // j 08004008 reaches 0x80010020, which has the label main_Loop. The label appears in the
    // operand and in the GOTO comment with its own case despite upper case.
    EXPECT_EQ(Line(ViewMode::Disassembly, 0x10030),
              " 80010030 08004008                 J       main_Loop                 // GOTO "
              "main_Loop               ");
}

TEST_F(RowRendererTest, DisassemblyPiecesCarryTheirColumnsAndColours) {
    struct Expect {
        std::uint32_t offset;
        int category;
    };
    // Each disassembly row is five pieces: address and data, label, comment, mnemonic, operands.
    // They are listed in that order with the columns and widths below. The first three use colour
    // item 7; the mnemonic and operands use the instruction's own category, which is 1 for lui and
    // li, 5 for jr and 6 for nop.
    renderer.BeginDisassembly(disasm, registers);
    for (const Expect e :
         {Expect{0x10020, 1}, Expect{0x10024, 1}, Expect{0x10028, 5}, Expect{0x1002C, 6}}) {
        SCOPED_TRACE(e.offset);
        const RenderedRow& row = Row(ViewMode::Disassembly, e.offset);
        EXPECT_EQ(row.group, RowColorGroup::Disassembly);
        ASSERT_EQ(row.Pieces().size(), 5u);
        const int columns[] = {0, 19, 69, 35, 43};
        const int widths[] = {19, 16, 32, 8, 26};
        const int items[] = {7, 7, 7, e.category, e.category};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(row.pieces[i].column, columns[i]) << i;
            EXPECT_EQ(row.pieces[i].text.size(), static_cast<std::size_t>(widths[i])) << i;
            EXPECT_EQ(row.pieces[i].colorItem, items[i]) << i;
        }
    }
}

TEST_F(RowRendererTest, ALuiPairsOnlyWithTheLineBelowItOnTheSameScreen) {
    // A normal repaint shows the addiu paired with the lui above it as li.
    EXPECT_NE(CodeLines()[1].find("li      v0,#$8000fff0"), std::string::npos);

    // A screen that starts on the addiu: no lui above it on screen, and a lui
    // some earlier decode left pending must not leak into the repaint.
    DisasmLine stale;
    // Decoding a lui straight into the disassembler leaves it pending; BeginDisassembly must drop
    // it, so the addiu stays unpaired.
    disasm.Decode(stale, 0x80010020, 0x3C028001);
    renderer.BeginDisassembly(disasm, registers);
    EXPECT_NE(Line(ViewMode::Disassembly, 0x10024).find("addiu   v0,v0,#$fff0"), std::string::npos);
}

TEST_F(RowRendererTest, AScreenIsEveryLineUnderTheHeaderInOrder) {
    view.SetViewMode(ViewMode::Disassembly);
    // Moving far away and back to 0x10020 puts that line at the top of the screen.
    ASSERT_TRUE(view.MoveToOffset(0x30000));
    ASSERT_TRUE(view.MoveToOffset(0x10020));
    ASSERT_EQ(view.viewStart(), 0x10020u);
    std::vector<std::string> lines;
    std::vector<int> rows;
    // RenderScreen calls back once per row, numbered from 1 under the header. Rows come out in
    // order, with a lui paired as in CodeLines.
    RenderScreen(renderer, view, disasm, registers, style, [&](int row, const RenderedRow& r) {
        rows.push_back(row);
        std::string text;
        ComposeLine(r, text);
        lines.push_back(text);
    });
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(rows.front(), 1);
    EXPECT_EQ(rows.back(), 10);
    EXPECT_EQ(lines[0].substr(0, 19), " 80010020 3c028001 ");
    EXPECT_EQ(lines[1].substr(35, 8), "li      ") << "paired with the line above";
    // Ten 4-byte lines from 80010020 end at 80010020 + 9 * 4 = 80010044.
    EXPECT_EQ(lines[9].substr(0, 10), " 80010044 ");

    view.SetViewMode(ViewMode::Byte);
    lines.clear();
    RenderScreen(renderer, view, disasm, registers, style, [&](int, const RenderedRow& r) {
        lines.push_back(r.pieces[0].text.substr(0, 8));
    });
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "80010020");
    // In Byte mode a row spans 16 bytes, so the tenth row starts at 80010020 + 9 * 16 = 800100b0.
    EXPECT_EQ(lines[9], "800100b0");
}

}  // namespace
}  // namespace tavik
