/*
 * Lays out result lines as runs of characters and maps between pixels, characters, rows and cells.
 * ResultGrid keeps the font cell and the client size, derives the visible rows and columns from
 * them, and uses these for the scroll ranges, cursor moves and hit test. The cursor and scroll
 * fields it changes are the shared list's own. Visible counts start at 0, so SetClientSize must
 * run before moves and scrolling mean anything.
 */
#include "results/result_grid.h"

#include <algorithm>

#include "numbers/hex_digits.h"

namespace tavik {

namespace {

// Indexed by width code 0, 1, 2: the stride is a two-character marker plus the digits; the blanks
// end a line.
constexpr int kStrides[] = {4, 6, 10};
constexpr int kDigits[] = {2, 4, 8};
constexpr int kBlanks[] = {1, 4, 8};

// The first character of value k's block (its activation marker).
constexpr std::int32_t kFirstCell = 9;
// Where the digits of value 0 start.
constexpr std::int32_t kFirstDigits = 11;

// Any width code outside 0..2 uses the nearest table entry.
int Index(int widthCode) {
    return std::clamp(widthCode, 0, 2);
}

}  // namespace

int CellStride(int widthCode) {
    return kStrides[Index(widthCode)];
}

int DigitCount(int widthCode) {
    return kDigits[Index(widthCode)];
}

int TrailingBlanks(int widthCode) {
    return kBlanks[Index(widthCode)];
}

std::int32_t LineWidth(const ResultList& list) {
    if (list.Empty()) return 0;
    // For example, 3 one-byte values give 3 * 4 + 10 = 22 characters, and 3 two-byte values give 3
    // * 6 + 10 = 28.
    return list.ValuesPerRow() * CellStride(list.WidthCode()) + 10;
}

std::vector<LineSegment> LayOutLine(const ResultList& list, std::int32_t row) {
    std::vector<LineSegment> line;
    if (!list.HasRow(row)) return line;
    const int b = CellStride(list.WidthCode());
    const bool cursorRow = row == list.cursorRow;
    // Column 0 shows ">" for a marked row.
    line.push_back({0, list.Marked(row) ? ">" : " "});
    line.push_back({1, Hex8Digits(list.Address(row)), cursorRow});
    // Only a column index matching `active` gets the " *" marker, so a row without an active
    // column shows none.
    const std::int32_t active = list.ActiveColumn(row);
    for (std::int32_t k = 0; k < list.ValuesPerRow(); ++k) {
        line.push_back({kFirstCell + k * b, k == active ? " *" : "  "});
        line.push_back({kFirstDigits + k * b,
                        HexDigits(list.Value(row, k), DigitCount(list.WidthCode())),
                        cursorRow && k == list.cursorColumn});
    }
    // The blank run after the last cell starts where the next cell's marker would be.
    line.push_back({kFirstCell + list.ValuesPerRow() * b,
                    std::string(static_cast<std::size_t>(TrailingBlanks(list.WidthCode())), ' ')});
    return line;
}

std::string LineText(const ResultList& list, std::int32_t row) {
    std::string text;
    for (const LineSegment& segment : LayOutLine(list, row)) text += segment.text;
    return text;
}

void ResultGrid::SetCharCell(int width, int height) {
    // Re-runs SetClientSize with the stored client size, so the visible counts and scroll clamps
    // follow the new cell.
    charWidth_ = std::max(width, 1);
    lineHeight_ = std::max(height, 1);
    SetClientSize(clientWidth_, clientHeight_);
}

void ResultGrid::SetClientSize(int width, int height) {
    clientWidth_ = std::max(width, 0);
    clientHeight_ = std::max(height, 0);
    visibleColumns_ = clientWidth_ / charWidth_;
    visibleRows_ = clientHeight_ / lineHeight_;
    ClampScroll();
}

// Zero when every row fits on screen.
std::int32_t ResultGrid::VerticalRange() const {
    return std::max(0, list_.RowCount() - visibleRows_);
}

std::int32_t ResultGrid::HorizontalRange() const {
    return std::max(0, LineWidth(list_) - visibleColumns_);
}

void ResultGrid::ClampScroll() {
    list_.topRow = std::clamp(list_.topRow, 0, VerticalRange());
    list_.leftColumn = std::clamp(list_.leftColumn, 0, HorizontalRange());
}

// Lines from the top row to the end of the list, capped at the visible rows and never negative.
std::int32_t ResultGrid::RowsOnScreen() const {
    return std::clamp(list_.RowCount() - list_.topRow, 0, visibleRows_);
}

void ResultGrid::SetCursorCell(std::int32_t column, std::int32_t row, bool minimal) {
    const std::int32_t formerRow = list_.cursorRow;
    const std::int32_t formerTop = list_.topRow;
    list_.cursorColumn = column;
    list_.cursorRow = row;

    std::int32_t& top = list_.topRow;
    if (minimal) {
        if (row < top) top = row;
        // With 10 visible rows and top 0, moving to row 10 gives top 1, so the row lands on the
        // bottom line.
        if (row >= top + visibleRows_) top = row - visibleRows_ + 1;
    } else if (row < top || row >= top + visibleRows_) {
        // With the former cursor at row 25 and top 20, the distance is 5, halved to 2; jumping to
        // row 100 puts top at 98, then capped at RowCount - visibleRows and floored at 0.
        top = row - (formerRow - formerTop) / 2;
        top = std::max(std::min(top, list_.RowCount() - visibleRows_), 0);
    }

    const int b = CellStride(list_.WidthCode());
    // The span kept in view for the cell: with b = 6, column 2 covers characters 22 to 27.
    const std::int32_t first = column * b + 10;
    const std::int32_t last = column * b + b + 9;
    std::int32_t& left = list_.leftColumn;
    if (first < left) left = first;
    if (last >= left + visibleColumns_) left = last - visibleColumns_ + 1;
    // Column 0 always scrolls fully left, so the address stays in view.
    if (column == 0) left = 0;
}

bool ResultGrid::Scroll(bool vertical, ScrollRequest request, std::int32_t trackPosition) {
    // The same code serves both bars, changing the list's top row or its left column.
    std::int32_t& position = vertical ? list_.topRow : list_.leftColumn;
    const std::int32_t page = vertical ? visibleRows_ : visibleColumns_;
    std::int32_t wanted = position;
    switch (request) {
        case ScrollRequest::LineUp:
            wanted = position - 1;
            break;
        case ScrollRequest::LineDown:
            wanted = position + 1;
            break;
        case ScrollRequest::PageUp:
            wanted = position - page;
            break;
        case ScrollRequest::PageDown:
            wanted = position + page;
            break;
        case ScrollRequest::Track:
            wanted = trackPosition;
            break;
        case ScrollRequest::Other:
            return false;
    }
    // Any request, a dragged thumb included, ends up inside 0..range.
    wanted = std::clamp(wanted, 0, vertical ? VerticalRange() : HorizontalRange());
    if (wanted == position) return false;
    position = wanted;
    return true;
}

std::optional<GridHit> ResultGrid::HitTest(int x, int y) const {
    if (x < 0 || y < 0) return std::nullopt;
    // Pixel to character position in the whole line, with the horizontal scroll added.
    const std::int32_t character = x / charWidth_ + list_.leftColumn;
    const std::int32_t row = list_.topRow + y / lineHeight_;
    if (row >= list_.RowCount()) return std::nullopt;
    // Characters 1..8 are the address, which picks the line but not a cell.
    if (character >= 1 && character <= 8) return GridHit{row, std::nullopt};
    if (character < kFirstDigits) return std::nullopt;
    const int b = CellStride(list_.WidthCode());
    const std::int32_t a = character - kFirstDigits;
    const std::int32_t column = a / b;
    // With b = 6, character 19 gives a = 8, column 1, and 8 % 6 = 2 lands on a digit; character 15
    // gives a % b = 4, the next marker, so nothing.
    if (column < list_.ValuesPerRow() && a % b < DigitCount(list_.WidthCode()))
        return GridHit{row, column};
    return std::nullopt;
}

bool ResultGrid::Move(GridMove move) {
    // On an empty list both limits are 0, so every move stays at cell (0, 0).
    const std::int32_t lastRow = std::max(list_.RowCount() - 1, 0);
    const std::int32_t lastColumn = std::max(list_.ValuesPerRow() - 1, 0);
    std::int32_t column = list_.cursorColumn;
    std::int32_t row = list_.cursorRow;
    bool minimal = false;
    switch (move) {
        case GridMove::PageUp:
            row = std::max(row - visibleRows_, 0);
            break;
        case GridMove::PageDown:
            // PageUp and PageDown move the cursor a page without minimal scrolling, so
            // SetCursorCell may recentre the view.
            row = std::min(row + visibleRows_, lastRow);
            break;
        case GridMove::End:
            row = lastRow;
            break;
        case GridMove::Home:
            column = 0;
            row = 0;
            break;
        case GridMove::Left:
            column = std::max(column - 1, 0);
            break;
        case GridMove::Right:
            column = std::min(column + 1, lastColumn);
            break;
        case GridMove::Up:
            row = std::max(row - 1, 0);
            minimal = true;
            break;
        case GridMove::Down:
            row = std::min(row + 1, lastRow);
            minimal = true;
            break;
    }
    if (column == list_.cursorColumn && row == list_.cursorRow) return false;
    SetCursorCell(column, row, minimal);
    return true;
}

bool ResultGrid::MoveTo(const GridHit& hit) {
    // A hit on the address keeps the current column.
    const std::int32_t column = hit.column.value_or(list_.cursorColumn);
    if (column == list_.cursorColumn && hit.row == list_.cursorRow) return false;
    // A click on the half line at the bottom scrolls it in by one line only.
    SetCursorCell(column, hit.row, true);
    return true;
}

}  // namespace tavik
