// Result lines as emulator codes and back: which lines a list gives, the
// round trip through a ".cht" file on disk, and the most codes an import
// takes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cheat_test_files.h"
#include "results/cheat_file.h"
#include "results/cheat_rows.h"

namespace tavik {
namespace {

// Tests the step between a result list and cheat codes. SelectCheatCodes takes either marked lines
// with one chosen value column or active lines with their own column, and builds a code per line.
// SaveCheatFile writes those codes, and ImportCheatFile or ImportCheatCodes reads codes back into
// a list. The round-trip test runs the whole path and demands the same lines and then a
// byte-identical second file. A chosen line no code fits refuses the whole selection, and an
// import stops at the list's row limit.
std::vector<std::string> Codes(const CheatSelection& selection) {
    std::vector<std::string> codes;
    for (const CheatCode& code : selection.codes) codes.push_back(CodeText(code.lines));
    return codes;
}

using CheatRowsTest = test::CheatFilesOnDisk;
using test::Row;

TEST_F(CheatRowsTest, MarkedLinesWithTheValuesOfOneColumn) {
    ResultList list;
    // Each row is its offset followed by three values, giving rows at 0x100, 0x104 and 0x108;
    // marking rows 0 and 2 and taking column 1 yields values 2 and 8.
    list.Assign(1, 3, {0x100, 1, 2, 3, 0x104, 4, 5, 6, 0x108, 7, 8, 9});
    for (const std::int32_t row : {0, 2}) {
        list.cursorRow = row;
        list.ToggleMark();
    }
    // Row 1 becomes active on column 0, which is what the Active selection returns: 80000104 0004.
    list.SetActiveColumn(1, 0);  // codes play no part in the marked lines
    EXPECT_EQ(Codes(SelectCheatCodes(list, CheatRows::Marked, 1)),
              (std::vector<std::string>{"80000100 0002", "80000108 0008"}));
    EXPECT_EQ(Codes(SelectCheatCodes(list, CheatRows::Marked, 2)),
              (std::vector<std::string>{"80000100 0003", "80000108 0009"}));
    EXPECT_EQ(Codes(SelectCheatCodes(list, CheatRows::Active)),
              (std::vector<std::string>{"80000104 0004"}));
    // With three values per row the columns are 0 to 2, so column 3 fails the selection.
    EXPECT_EQ(SelectCheatCodes(list, CheatRows::Marked, 3).error,
              "No value column to take the values from");
}

TEST_F(CheatRowsTest, AChosenLineNoCodeCanWriteRefusesTheWholeList) {
    struct Case {
        int widthCode;
        std::uint32_t offset;
        std::string error;
    };
    // The error names the address as a code would write it, offset plus 0x80000000; a word at
    // 0x1FFFFE is reported as outside, not as unaligned.
    const Case cases[] = {
        {0, 0x200000,
         "The line of 80200000 lies outside main RAM (80000000-801FFFFF): no code writes it"},
        {2, 0x1FFFFE,
         "The line of 801FFFFE lies outside main RAM (80000000-801FFFFF): no code writes it"},
        {1, 0x11049, "The line of 80011049 is not on a 2-byte boundary: no code writes it"},
        {2, 0x1104A, "The line of 8001104A is not on a 4-byte boundary: no code writes it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ResultList list;
        // Rows 0 and 1 are made active; row 2 at 0x200000 lies outside main RAM but is never
        // active, so it does not spoil the selection.
        list.Assign(c.widthCode, 1, {0x100, 1, c.offset, 2, 0x200000, 3});
        list.SetActiveColumn(0, 0);
        list.SetActiveColumn(1, 0);
        const CheatSelection selection = SelectCheatCodes(list, CheatRows::Active);
        EXPECT_EQ(selection.error, c.error);
        EXPECT_TRUE(selection.codes.empty());
        // Lines left out are not looked at.
        list.SetActiveColumn(1, -1);
        EXPECT_TRUE(SelectCheatCodes(list, CheatRows::Active).ok());
    }
}

TEST_F(CheatRowsTest, ExportThenImportGivesTheSameLinesBack) {
    struct Case {
        int widthCode;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {0, {{0x000000, 0x00}, {0x1FFFFF, 0xFF}, {0x011050, 0x03}}},
        {1, {{0x000000, 0x0000}, {0x1FFFFE, 0xFFFF}, {0x011048, 0x0032}}},
        {2, {{0x000000, 0x00000000}, {0x1FFFFC, 0xFFFFFFFF}, {0x011048, 0x12345678}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthCode);
        // Each line's value in the middle of three columns.
        std::vector<std::uint32_t> words;
        // Per row: offset, then three values, with the tested value in column 1 between two
        // fillers.
        for (const Row& row : c.rows)
            words.insert(words.end(), {row.offset, 0x11, row.value, 0x22});
        ResultList list;
        list.Assign(c.widthCode, 3, words);
        for (std::int32_t row = 0; row < list.RowCount(); ++row) {
            list.cursorRow = row;
            list.ToggleMark();
        }
        const CheatSelection selection = SelectCheatCodes(list, CheatRows::Marked, 1);
        ASSERT_TRUE(selection.ok()) << selection.error;
        const std::string first = dir.File("first.cht");
        ASSERT_EQ(SaveCheatFile(first, selection.codes), CheatFileStatus::Ok);

        ResultList back;
        const CheatImport import = ImportCheatFile(first, back);
        ASSERT_TRUE(import.ok()) << import.error;
        EXPECT_EQ(import.rows, 3);
        EXPECT_EQ(import.message, "3 codes taken");
        EXPECT_EQ(import.leftOut, 0);
        test::ExpectImported(back, c.widthCode, c.rows);

        // And the imported lines give the same file again, byte for byte.
        for (std::int32_t row = 0; row < back.RowCount(); ++row) back.SetActiveColumn(row, 0);
        const std::string second = dir.File("second.cht");
        ASSERT_EQ(SaveCheatFile(second, SelectCheatCodes(back, CheatRows::Active).codes),
                  CheatFileStatus::Ok);
        EXPECT_EQ(Read(second), Read(first));
    }
}

TEST_F(CheatRowsTest, AsManyCodesAsAListHolds) {
    // Written as earlier Tavik wrote them, address and value parted by '+'.
    const std::int32_t codes = ResultList::kMaxRows + 1;
    std::string text = "cheats = " + std::to_string(codes) + "\n";
    for (std::int32_t k = 0; k < codes; ++k) {
        char code[48];
        std::snprintf(code, sizeof code, "cheat%d_code = \"%08X+%04X\"\n", static_cast<int>(k),
                      0x80000000u + 2 * static_cast<unsigned>(k), static_cast<unsigned>(k));
        text += code;
    }
    ResultList list;
    const CheatImport import = ImportCheatFile(Write("full.cht", text), list);
    ASSERT_TRUE(import.ok()) << import.error;
    EXPECT_EQ(import.message, "32000 codes taken; left out: 1 more than a list holds");
    ASSERT_EQ(list.RowCount(), ResultList::kMaxRows);
    // The last row kept is k = kMaxRows - 1, at offset 2k with value k, so the code dropped is the
    // extra one at the end.
    EXPECT_EQ(list.Offset(ResultList::kMaxRows - 1), 2u * (ResultList::kMaxRows - 1));
    EXPECT_EQ(list.Value(ResultList::kMaxRows - 1, 0),
              static_cast<std::uint32_t>(ResultList::kMaxRows - 1));

    // An empty code list fails with an error and leaves the full list as it was.
    EXPECT_EQ(ImportCheatCodes({}, list).error, "The file holds no codes");
    EXPECT_EQ(list.RowCount(), ResultList::kMaxRows);
}

}  // namespace
}  // namespace tavik
