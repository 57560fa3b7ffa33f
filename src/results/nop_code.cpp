#include "results/nop_code.h"

namespace tavik {

bool NopLineNeedsNewList(const ResultList& list) {
    return !list.Empty() && list.WidthCode() != kWordWidthCode;
}

std::int32_t AddNopLine(ResultList& list, std::uint32_t address) {
    if (list.WidthCode() != kWordWidthCode) list.Assign(kWordWidthCode, 1, {});
    // InsertRow copies the row it is given below it: the copy is the new last line.
    const std::int32_t row =
        list.Empty() ? list.InsertRow(0) : list.InsertRow(list.RowCount() - 1) + 1;
    list.cursorRow = row;
    list.cursorColumn = list.ValuesPerRow() - 1;
    list.SetLocation(address & 0x1FFFFC);
    for (std::int32_t column = 0; column < list.ValuesPerRow(); ++column)
        list.SetValue(column, kNopWord);
    return row;
}

}  // namespace tavik
