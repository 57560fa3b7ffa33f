#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "results/result_list.h"

namespace tavik {

// Character positions of a result line. Column 0 holds the mark, 1..8 the
// address; value k takes b characters from 9 + k * b: a two-character
// activation marker, then its digits.
int CellStride(int widthCode);      // b: 4, 6 or 10
int DigitCount(int widthCode);      // 2, 4 or 8
int TrailingBlanks(int widthCode);  // the blank run ending a line: 1, 4 or 8
// values per row * b + 10, or 0 without rows.
std::int32_t LineWidth(const ResultList& list);

// A run of characters of a painted line; `selected` ones take the selected
// colours (the cursor row's address, the cursor cell's value).
struct LineSegment {
    std::int32_t position;  // from column 0, before the left column scrolls it
    std::string text;
    bool selected = false;
    bool operator==(const LineSegment&) const = default;
};
// The segments of `row` in order, touching one another.
std::vector<LineSegment> LayOutLine(const ResultList& list, std::int32_t row);
// The same line as one string.
std::string LineText(const ResultList& list, std::int32_t row);

enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown, Track, Other };
enum class GridMove { PageUp, PageDown, End, Home, Left, Right, Up, Down };

// What a mouse position points at: a line's address (no column) or a cell.
struct GridHit {
    std::int32_t row;
    std::optional<std::int32_t> column;
    bool operator==(const GridHit&) const = default;
};

// The editor's grid over a result list: the character cell, the visible rows
// and columns, the scroll ranges, the cursor moves and the hit test. The
// cursor and the scroll position live in the list, so a load resets them.
class ResultGrid {
  public:
    explicit ResultGrid(ResultList& list) : list_(list) {}

    // The display font's cell; a zero size is taken as 1.
    void SetCharCell(int width, int height);
    // The client area in pixels; recomputes the visible rows and columns and
    // the scroll ranges.
    void SetClientSize(int width, int height);
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    std::int32_t visibleRows() const { return visibleRows_; }
    std::int32_t visibleColumns() const { return visibleColumns_; }

    // Top row 0 .. VerticalRange(), left column 0 .. HorizontalRange().
    std::int32_t VerticalRange() const;
    std::int32_t HorizontalRange() const;
    // After the rows or the size changed: the scroll positions back into
    // their ranges.
    void ClampScroll();
    // Lines painted: from the top row, at most the visible rows.
    std::int32_t RowsOnScreen() const;

    // Moves the cursor and scrolls it into view. Minimal (Up and Down)
    // scrolls just enough; otherwise a line off screen is brought back at the
    // cursor's former distance from the top, halved.
    void SetCursorCell(std::int32_t column, std::int32_t row, bool minimal);
    // A scroll bar request; true when the position changed.
    bool Scroll(bool vertical, ScrollRequest request, std::int32_t trackPosition = 0);
    // The line and cell at a client position; nothing past the last line, on
    // the mark, on an activation marker or on the blanks after the digits.
    std::optional<GridHit> HitTest(int x, int y) const;
    // A key's move; false (and nothing changes) when the cell stays the same.
    bool Move(GridMove move);
    // A click: the hit column and/or line, keeping the other.
    bool MoveTo(const GridHit& hit);

    bool CursorCellExists() const { return list_.HasCell(list_.cursorRow, list_.cursorColumn); }

  private:
    ResultList& list_;
    int charWidth_ = 8;
    int lineHeight_ = 16;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    std::int32_t visibleRows_ = 0;
    std::int32_t visibleColumns_ = 0;
};

}  // namespace tavik
