// Code lines emulators take, both ways: a result line's cell as 30 and 80
// lines at the edges of main RAM and of each width's values, the cells no
// code can write, the codes no result line can hold, and code texts as the
// emulators' parsers read them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "results/cheat_lines.h"

namespace tavik {
namespace {

// Checks the code-line layer in both directions. CellToCodeLines turns a result cell into 30 or 80
// lines, and CodeLinesToCell turns lines back into a cell or a reason they cannot be one.
// ReadCodeText and CodeText convert between lines and the text a cheat file holds. The round-trip
// test chains all four, so a cell must come back unchanged after passing through lines and text.
// The other tests pin down refusals (cells no code fits, codes no cell holds, texts that are
// dropped), checking that the output argument stays as it was. Texts renders lines with
// CodeLineText so expectations read as strings.
std::vector<std::string> Texts(const std::vector<CodeLine>& lines) {
    std::vector<std::string> texts;
    for (const CodeLine& line : lines) texts.push_back(CodeLineText(line));
    return texts;
}

// Reads a text that must parse; a failure is reported with the text, and the lines returned are
// then empty since they start empty.
std::vector<CodeLine> Parse(const std::string& text) {
    std::vector<CodeLine> lines;
    EXPECT_EQ(ReadCodeText(text, lines), CodeKind::Cell) << text;
    return lines;
}

TEST(CheatLines, CellsBecomeLinesAndLinesTheSameCells) {
    struct Case {
        int widthCode;
        std::uint32_t address;  // the result line's address
        std::uint32_t value;
        std::vector<std::string> lines;
    };
    // A word becomes two 80 lines, the low half at the cell's address and the high half two bytes
    // above: 0x12345678 at 0x80011048 gives 5678 there and 1234 at 0x8001104A.
    const Case cases[] = {
        {0, 0x80000000, 0x00, {"30000000 0000"}},
        {0, 0x801FFFFF, 0xFF, {"301FFFFF 00FF"}},
        {0, 0x80011050, 0x03, {"30011050 0003"}},
        {1, 0x80000000, 0x0000, {"80000000 0000"}},
        {1, 0x801FFFFE, 0xFFFF, {"801FFFFE FFFF"}},
        {1, 0x8009C6E4, 0x03E7, {"8009C6E4 03E7"}},
        {2, 0x80000000, 0x00000000, {"80000000 0000", "80000002 0000"}},
        {2, 0x801FFFFC, 0xFFFFFFFF, {"801FFFFC FFFF", "801FFFFE FFFF"}},
        {2, 0x80011048, 0x12345678, {"80011048 5678", "8001104A 1234"}},
        // k1 and the plain offset name the same main RAM.
        {1, 0xA0011048, 0xBEEF, {"80011048 BEEF"}},
        {0, 0x00011050, 0x7F, {"30011050 007F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        std::vector<CodeLine> lines;
        ASSERT_EQ(CellToCodeLines(c.widthCode, c.address, c.value, lines), CellFit::Ok);
        EXPECT_EQ(Texts(lines), c.lines);

        CodeCell cell;
        ASSERT_EQ(CodeLinesToCell(lines, cell), CodeKind::Cell);
        // The cell comes back with its address cut to the 21-bit main-RAM offset, e.g. 0xA0011048
        // & 0x1FFFFF = 0x11048, so the k1 and plain-offset cases give the same cell as the 0x8
        // form.
        EXPECT_EQ(cell, (CodeCell{c.widthCode, c.address & 0x1FFFFF, c.value}));

        // The code string of the lines reads back to them, in either case.
        const std::string text = CodeText(lines);
        EXPECT_EQ(Parse(text), lines);
        std::string lower = text;
        // Lower-casing shows the parser's hex is case-insensitive; the cast through unsigned char
        // keeps tolower defined for any byte.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Parse(lower), lines);
    }
}

// Values wider than the width are cut to its bits instead of refused: 0x1234 as a byte writes 34,
// 0xABCD1234 as a half word writes 1234.
TEST(CheatLines, ValuesTakeOnlyTheirWidthsBits) {
    std::vector<CodeLine> lines;
    ASSERT_EQ(CellToCodeLines(0, 0x80000010, 0x1234, lines), CellFit::Ok);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"30000010 0034"}));
    // The same vector is passed again, and a single line afterwards shows CellToCodeLines replaces
    // its contents rather than appending.
    ASSERT_EQ(CellToCodeLines(1, 0x80000010, 0xABCD1234, lines), CellFit::Ok);
    EXPECT_EQ(Texts(lines), (std::vector<std::string>{"80000010 1234"}));
}

TEST(CheatLines, CellsNoCodeCanWrite) {
    struct Case {
        const char* what;
        int widthCode;
        std::uint32_t address;
        CellFit fit;
    };
    // A cell both past the end and misaligned, as a half word on 0x801FFFFF or a word on
    // 0x801FFFFE, gives OutsideMainRam, so the range check decides before alignment.
    const Case cases[] = {
        {"a byte past main RAM", 0, 0x80200000, CellFit::OutsideMainRam},
        {"a half word past main RAM", 1, 0x80200000, CellFit::OutsideMainRam},
        {"a word whose high half is past main RAM", 2, 0x801FFFFE, CellFit::OutsideMainRam},
        {"a half word on the last byte", 1, 0x801FFFFF, CellFit::OutsideMainRam},
        {"the scratch pad", 0, 0x1F800000, CellFit::OutsideMainRam},
        {"the BIOS", 1, 0xBFC00000, CellFit::OutsideMainRam},
        {"kseg2", 0, 0xC0000000, CellFit::OutsideMainRam},
        {"a half word on an odd byte", 1, 0x80011049, CellFit::Unaligned},
        {"a word on a half word", 2, 0x8001104A, CellFit::Unaligned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A line placed beforehand shows a refused cell neither clears nor extends the output.
        std::vector<CodeLine> lines{{0x30000000, 1}};
        EXPECT_EQ(CellToCodeLines(c.widthCode, c.address, 0, lines), c.fit);
        EXPECT_EQ(lines.size(), 1u) << "lines are set only for a cell that fits";
    }
}

TEST(CheatLines, CodesAResultLineCannotHold) {
    struct Case {
        const char* code;
        CodeKind kind;
    };
    // A condition line makes the whole code Conditional even when an increment line comes first.
    // 30011050 0100 is unreadable because a byte code's value cannot exceed 00FF. Two lines on the
    // same address still count as several values, and two halves starting at 0x1104A are unaligned
    // as a word.
    const Case cases[] = {
        {"", CodeKind::NoCode},
        {"D0011048 0003+80011048 0032", CodeKind::Conditional},
        {"D1011048 0003+80011048 0032", CodeKind::Conditional},
        {"D2011048 0003+80011048 0032", CodeKind::Conditional},
        {"D3011048 0003+80011048 0032", CodeKind::Conditional},
        {"E0011048 0003+30011050 0009", CodeKind::Conditional},
        {"E1011048 0003+30011050 0009", CodeKind::Conditional},
        {"E2011048 0003+30011050 0009", CodeKind::Conditional},
        {"E3011048 0003+30011050 0009", CodeKind::Conditional},
        // A condition names the code before what it guards.
        {"10011048 0001+D0011048 0003", CodeKind::Conditional},
        {"10011048 0001", CodeKind::Increment},
        {"11011048 0001", CodeKind::Increment},
        {"20011048 0001", CodeKind::Increment},
        {"21011048 0001", CodeKind::Increment},
        {"50000502 0001+80011048 0000", CodeKind::Slide},
        {"C2000000 0010+80000000 0000", CodeKind::OtherType},
        {"A7011048 0001", CodeKind::OtherType},
        {"00011048 0000", CodeKind::OtherType},
        {"1F011048 0000", CodeKind::OtherType},
        {"C0FFFFFF 0000", CodeKind::OtherType},  // other types keep their own offsets
        {"30200000 0000", CodeKind::OutsideMainRam},
        {"80FFFFFE 0000", CodeKind::OutsideMainRam},
        {"801FFFFE 0000+80200000 0000", CodeKind::OutsideMainRam},
        {"30011050 0100", CodeKind::Unreadable},
        {"30011050 0003+30011051 0004", CodeKind::SeveralValues},
        {"30011050 0003+80011048 0032", CodeKind::SeveralValues},
        {"80011048 0001+8001104C 0002", CodeKind::SeveralValues},
        {"80011048 0001+8001104A 0002+8001104C 0003", CodeKind::SeveralValues},
        {"80011048 0001+80011048 0002", CodeKind::SeveralValues},
        {"80011049 0032", CodeKind::Unaligned},
        {"8001104A 0001+8001104C 0002", CodeKind::Unaligned},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The 9s are a sentinel: any change means a refused code wrote the cell.
        CodeCell cell{9, 9, 9};
        EXPECT_EQ(CodeLinesToCell(Parse(c.code), cell), c.kind);
        EXPECT_EQ(cell, (CodeCell{9, 9, 9})) << "no cell is set";
    }
    // At the edges of main RAM, the lines still make their cells.
    CodeCell cell;
    EXPECT_EQ(CodeLinesToCell(Parse("301FFFFF 00FF"), cell), CodeKind::Cell);
    EXPECT_EQ(CodeLinesToCell(Parse("801FFFFC FFFF+801FFFFE FFFF"), cell), CodeKind::Cell);
}

// The line at the higher address supplies the top sixteen bits, and the cell takes the lower
// address, whichever line comes first.
TEST(CheatLines, AWordsHalvesInEitherOrder) {
    CodeCell cell;
    ASSERT_EQ(CodeLinesToCell(Parse("8001104A 1234+80011048 5678"), cell), CodeKind::Cell);
    EXPECT_EQ(cell, (CodeCell{2, 0x11048, 0x12345678}));
}

TEST(CheatLines, CodeTextsAsTheEmulatorsParsersReadThem) {
    const std::vector<std::string> twoLines{"8009C6E4 03E7", "8009C6E6 0000"};
    // Each spelling parts address and value, or line from line, differently: '+', blanks, ':',
    // '-', tabs and blanks around '+'; all must give the same two lines.
    for (const char* text : {"8009C6E4 03E7+8009C6E6 0000", "8009C6E4+03E7+8009C6E6+0000",
                             "8009c6e4 03e7+8009c6e6 0000", "8009C6E4:03E7+8009C6E6:0000",
                             "8009C6E4-03E7 8009C6E6-0000", "  8009C6E4\t03E7 + 8009C6E6 0000 "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Texts(Parse(text)), twoLines);
    }
    // An empty or separator-only text reads as Cell with no lines; CodeLinesToCell then turns no
    // lines into NoCode.
    EXPECT_TRUE(Parse("").empty());
    EXPECT_TRUE(Parse(" + ").empty());
    // Written with a blank inside a line and '+' between lines: every
    // emulator takes that.
    EXPECT_EQ(CodeText(Parse("80011028+7AB7+8001102A+475A")), "80011028 7AB7+8001102A 475A");

    struct Dropped {
        const char* text;
        CodeKind why;
    };
    // When one line has a placeholder and another is encrypted, Encrypted is reported, and a
    // placeholder in any line counts. Unreadable covers a 0x prefix, a non-hex digit, an address
    // of seven or nine digits, a value of three, five or eight digits, a missing value, and
    // address and value run together.
    const Dropped dropped[] = {
        {"8009C6E4 ????", CodeKind::Placeholder},
        {"8009C6E4 00??", CodeKind::Placeholder},
        {"8009C6E4 XXXX", CodeKind::Placeholder},
        {"D009C6E4 0001+8009C6E4 00XX", CodeKind::Placeholder},
        {"$85B3F1A2 0E6C", CodeKind::Encrypted},
        {"8009C6E4 ????+$85B3F1A2 0E6C", CodeKind::Encrypted},
        {"A7051C80 007D0064", CodeKind::Unreadable},
        {"D00A+546C+8009+C6E4", CodeKind::Unreadable},
        {"8009C6G4 03E7", CodeKind::Unreadable},
        {"0x8009C6E4 03E7", CodeKind::Unreadable},
        {"8009C6E 03E7", CodeKind::Unreadable},
        {"18009C6E4 03E7", CodeKind::Unreadable},
        {"8009C6E4 03E", CodeKind::Unreadable},
        {"8009C6E4 003E7", CodeKind::Unreadable},
        {"8009C6E4", CodeKind::Unreadable},
        {"8009C6E4 03E7+8009C6E6", CodeKind::Unreadable},
        {"800A1B2003E7", CodeKind::Unreadable},
    };
    for (const Dropped& d : dropped) {
        SCOPED_TRACE(d.text);
        std::vector<CodeLine> lines{{1, 1}};
        EXPECT_EQ(ReadCodeText(d.text, lines), d.why);
        EXPECT_EQ(lines.size(), 1u) << "lines are left alone";
    }
}

}  // namespace
}  // namespace tavik
