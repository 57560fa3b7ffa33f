// The list operations that need no console.
#include <gtest/gtest.h>

#include "results/result_list.h"

namespace tavik {
namespace {

// Rows of one-byte values; the offset of row k is k.
ResultList ListOf(const std::vector<std::vector<std::uint32_t>>& rows) {
    // Width code 0 is used, and the values per row come from the first row. For example, {{1},
    // {2}} becomes the words 0, 1, 1, 2.
    std::vector<std::uint32_t> words;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        words.push_back(static_cast<std::uint32_t>(k));
        words.insert(words.end(), rows[k].begin(), rows[k].end());
    }
    ResultList list;
    list.Assign(0, rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size()), words);
    return list;
}

std::vector<std::uint32_t> Offsets(const ResultList& list) {
    std::vector<std::uint32_t> offsets;
    // Lists each row's offset in order, so deletions and insertions can be compared as one vector.
    for (std::int32_t row = 0; row < list.RowCount(); ++row) offsets.push_back(list.Offset(row));
    return offsets;
}

void Mark(ResultList& list, std::initializer_list<std::int32_t> rows) {
    // Each mark goes on the cursor row, so the cursor is moved to each row before toggling.
    for (std::int32_t row : rows) {
        list.cursorRow = row;
        list.ToggleMark();
    }
}

TEST(ResultListOps, DeletingMarkedOrUnmarkedRows) {
    ResultList list = ListOf({{1}, {2}, {3}, {4}});
    Mark(list, {1, 3});
    EXPECT_EQ(list.CountMarked(), 2);
    list.cursorColumn = 1;
    // With false, the unmarked rows go: offsets 0 and 2 leave and 1 and 3 stay, and the cursor
    // returns to row 0, column 0.
    list.DeleteRows(false);
    EXPECT_EQ(Offsets(list), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(list.cursorRow, 0);
    EXPECT_EQ(list.cursorColumn, 0);
    list.DeleteRows(true);  // every row marked
    EXPECT_TRUE(list.Empty());
}

// Deselect All: the marks go; the rows, their values and the cursor stay.
TEST(ResultListOps, ClearingMarksKeepsTheRows) {
    ResultList list = ListOf({{1, 5}, {2, 6}, {3, 7}});
    Mark(list, {0, 2});
    list.cursorRow = 1;
    list.ClearMarks();
    EXPECT_EQ(list.CountMarked(), 0);
    EXPECT_EQ(list.Text(ResultList::TextRows::Marked, 0, "\n"), "");
    // Width code 0 prints each value as two hex digits after the address.
    EXPECT_EQ(list.Text(ResultList::TextRows::All, 0, "\n"),
              "80000000 01 05\n80000001 02 06\n80000002 03 07\n");
    EXPECT_EQ(list.cursorRow, 1);

    Mark(list, {1});
    EXPECT_EQ(list.CountMarked(), 1) << "a cleared row takes a mark again";
    ResultList empty;
    empty.ClearMarks();
    EXPECT_TRUE(empty.Empty());
}

TEST(ResultListOps, DeleteAndInsertSingleRows) {
    ResultList list = ListOf({{1, 9}, {2, 9}, {3, 9}});
    list.cursorRow = 2;
    // Deleting the last of three rows leaves two, and the returned row 1 is where the cursor now
    // sits.
    EXPECT_EQ(list.DeleteRow(2), 1) << "a cursor past the end moves to the last row";
    EXPECT_EQ(Offsets(list), (std::vector<std::uint32_t>{0, 1}));

    Mark(list, {0});
    list.cursorRow = 0;
    // Inserting duplicates the cursor row just after it: offsets 0, 0, 1. The original keeps its
    // mark and the copy keeps its value 1.
    EXPECT_EQ(list.InsertRow(0), 0);
    EXPECT_EQ(Offsets(list), (std::vector<std::uint32_t>{0, 0, 1}));
    EXPECT_TRUE(list.Marked(0));
    EXPECT_FALSE(list.Marked(1)) << "the copy starts unmarked";
    EXPECT_EQ(list.Value(1, 0), 1u);

    for (int k = 0; k < 3; ++k) list.DeleteRow(0);
    EXPECT_TRUE(list.Empty());
    // Once the list is empty, the cursor settles at row 0.
    EXPECT_EQ(list.cursorRow, 0);
}

TEST(ResultListOps, InsertingIntoAnEmptyListMakesOneZeroRow) {
    ResultList list;
    // Three values per row but no words, so the list has no rows.
    list.Assign(1, 3, {});
    list.InsertRow(0);
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.ValuesPerRow(), 1);
    // The inserted row has one zero value, printed as four hex digits for width code 1.
    EXPECT_EQ(list.TextLine(0), "80000000 0000");
}

TEST(ResultListOps, FindingMarkedRows) {
    ResultList list = ListOf({{1}, {2}, {3}, {4}, {5}});
    Mark(list, {0, 3});
    list.cursorRow = 1;
    // The search starts next to the cursor and excludes the cursor row itself. From row 1, forward
    // finds row 3 and backward finds row 0, and -1 means no marked row that way.
    EXPECT_EQ(list.FindMarked(true), 3);
    EXPECT_EQ(list.FindMarked(false), 0);
    list.cursorRow = 3;
    EXPECT_EQ(list.FindMarked(true), -1);
    list.cursorRow = 0;
    EXPECT_EQ(list.FindMarked(false), -1);
}

TEST(ResultListOps, MarkTwoValuedMarksRowsWithExactlyTwoDistinctValues) {
    ResultList list =
        ListOf({{1, 2, 1, 2}, {1, 1, 1, 1}, {1, 2, 3, 1}, {7, 7, 7, 9}, {5, 6, 6, 6}});
    Mark(list, {1});
    // Rows 0, 3 and 4 hold exactly two distinct values and get marked. Row 1, marked before with a
    // single distinct value, loses its mark, and row 2 with three distinct values stays unmarked.
    list.MarkTwoValued();
    std::vector<bool> marks;
    for (std::int32_t row = 0; row < list.RowCount(); ++row) marks.push_back(list.Marked(row));
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false, true, true}));

    ResultList single = ListOf({{4}});
    Mark(single, {0});
    single.MarkTwoValued();
    EXPECT_FALSE(single.Marked(0));
}

TEST(ResultListOps, ValuesAndLocationsFollowTheWidth) {
    struct Case {
        int widthCode;
        std::uint32_t value;
        std::uint32_t storedValue;
        std::uint32_t address;
        std::uint32_t storedOffset;
    };
    for (const Case c : {Case{0, 0x1234, 0x34, 0x80123457, 0x123457},
                         Case{1, 0x12345, 0x2345, 0x80123457, 0x80123456},
                         Case{2, 0x89ABCDEF, 0x89ABCDEF, 0x80123457, 0x80123454}}) {
        SCOPED_TRACE(c.widthCode);
        ResultList list;
        list.Assign(c.widthCode, 2, {0, 0, 0});
        // SetValue writes the given column of the cursor row (row 0), cut to the width: 0x1234
        // becomes 0x34 and 0x12345 becomes 0x2345.
        list.SetValue(1, c.value);
        // For 2- and 4-byte widths the stored offset is the address rounded down to the width,
        // 0x80123456 and 0x80123454. For 1-byte values it is 0x123457.
        list.SetLocation(c.address);
        EXPECT_EQ(list.Value(0, 1), c.storedValue);
        EXPECT_EQ(list.Value(0, 0), 0u);
        EXPECT_EQ(list.Offset(0), c.storedOffset);
    }
}

}  // namespace
}  // namespace tavik
