// The nop line a patch code starts as, in whatever list the editor holds.
#include <gtest/gtest.h>

#include <vector>

#include "results/nop_code.h"

namespace tavik {
namespace {

// AddNopLine gets this address plus 2 and must still put the line on 0x8001011C.
constexpr std::uint32_t kInstruction = 0x8001011C;

TEST(NopLine, IsAFourByteLineOfZerosAtTheInstructionAfterTheLast) {
    struct Case {
        const char* name;
        int widthCode;
        std::int32_t valuesPerRow;
        std::vector<std::uint32_t> rows;  // offset, then the values, per row
        bool newList;
        std::int32_t row;  // where the line goes
    };
    // A new list is needed only for the 2-byte list with rows; empty lists of any width and a
    // 4-byte list take the line after their last row.
    const Case cases[] = {
        {"no list yet", 2, 0, {}, false, 0},
        {"an empty list of another width", 0, 0, {}, false, 0},
        {"a 4-byte list of two snapshots", 2, 2, {0x100, 1, 2, 0x200, 3, 4}, false, 2},
        {"a 2-byte list", 1, 1, {0x100, 5}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultList list;
        list.Assign(c.widthCode, c.valuesPerRow, c.rows);
        // Row 0 is made active so the check below sees it kept after the line is added.
        if (!list.Empty()) list.SetActiveColumn(0, 0);
        EXPECT_EQ(NopLineNeedsNewList(list), c.newList);

        const std::int32_t row = AddNopLine(list, kInstruction + 2);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(list.WidthCode(), kWordWidthCode);
        EXPECT_EQ(list.RowCount(), c.row + 1);
        EXPECT_EQ(list.Address(row), kInstruction) << "on the whole instruction";
        // Every snapshot column of the new line holds kNopWord.
        for (std::int32_t column = 0; column < list.ValuesPerRow(); ++column)
            EXPECT_EQ(list.Value(row, column), kNopWord);
        EXPECT_EQ(list.ActiveColumn(row), -1) << "its code is not on yet";
        EXPECT_EQ(list.cursorRow, row);
        if (row > 0) {
            EXPECT_EQ(list.ActiveColumn(0), 0) << "the lines before stay as they were";
            // Row 1's second snapshot, 4 from the case's rows, is untouched.
            EXPECT_EQ(list.Value(1, 1), 4u);
        }
    }
}

}  // namespace
}  // namespace tavik
