// The Result/Code editor's grid: the lines as painted, the cursor moves and
// the scrolling they cause, the scroll bars and the hit test.
#include <gtest/gtest.h>

#include <vector>

#include "results/result_grid.h"

namespace tavik {
namespace {

// `rows` lines at offsets 0, 4, 8, ..., each with `values` values k * 16 + column.
ResultList Rows(int widthCode, int rows, int values) {
    std::vector<std::uint32_t> words;
    for (int k = 0; k < rows; ++k) {
        words.push_back(static_cast<std::uint32_t>(4 * k));
        for (int column = 0; column < values; ++column)
            words.push_back(static_cast<std::uint32_t>(16 * k + column));
    }
    ResultList list;
    list.Assign(widthCode, values, words);
    return list;
}

// A grid of 8 x 16 pixel characters, `columns` wide and `rows` high.
struct Grid {
    ResultList list;
    ResultGrid grid{list};
    Grid(ResultList from, int columns, int rows) : list(std::move(from)) {
        grid.SetCharCell(8, 16);
        grid.SetClientSize(columns * 8 + 5, rows * 16 + 7);  // part cells do not count
    }
};

TEST(ResultLines, LayoutFollowsTheWidth) {
    struct Case {
        int widthCode;
        std::uint32_t first;
        std::uint32_t second;
        const char* line;
    };
    const Case cases[] = {
        {0, 0x0A, 0xFF, " 80001234  0A  FF "},
        {1, 0x0003, 0xBEEF, " 80001234  0003  BEEF    "},
        {2, 0x12345678, 0, " 80001234  12345678  00000000        "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthCode);
        ResultList list;
        list.Assign(c.widthCode, 2, {0x1234, c.first, c.second});
        list.cursorRow = 1;  // no cursor on the line
        EXPECT_EQ(LineText(list, 0), c.line);
        EXPECT_EQ(LineWidth(list), 2 * CellStride(c.widthCode) + 10);
    }
}

TEST(ResultLines, MarkActivationAndCursorShowInTheirPlaces) {
    ResultList list = Rows(1, 2, 3);
    list.cursorRow = 1;
    list.ToggleMark();
    list.SetActiveColumn(1, 2);
    list.cursorColumn = 1;
    EXPECT_EQ(LineText(list, 1), ">80000004  0010  0011 *0012    ");
    const std::vector<LineSegment> expected = {
        {0, ">", false},     {1, "80000004", true}, {9, "  ", false},
        {11, "0010", false}, {15, "  ", false},     {17, "0011", true},
        {21, " *", false},   {23, "0012", false},   {27, "    ", false},
    };
    EXPECT_EQ(LayOutLine(list, 1), expected);
    // Another line: nothing selected.
    for (const LineSegment& segment : LayOutLine(list, 0)) EXPECT_FALSE(segment.selected);
    // A list without values still shows its addresses.
    ResultList bare;
    bare.Assign(2, 0, {0x10, 0x20});
    EXPECT_EQ(LineText(bare, 1), " 80000020        ");
    EXPECT_EQ(LineWidth(bare), 10);
    EXPECT_EQ(LineWidth(ResultList{}), 0);
}

TEST(ResultGridScroll, VisibleCellsAndRanges) {
    Grid g(Rows(1, 100, 5), 20, 10);
    EXPECT_EQ(g.grid.visibleRows(), 10);
    EXPECT_EQ(g.grid.visibleColumns(), 20);
    EXPECT_EQ(g.grid.VerticalRange(), 90);
    EXPECT_EQ(g.grid.HorizontalRange(), 40 - 20);
    EXPECT_EQ(g.grid.RowsOnScreen(), 10);

    // A window taller than the list: nothing to scroll, the rows that exist.
    Grid tall(Rows(1, 3, 1), 100, 10);
    EXPECT_EQ(tall.grid.VerticalRange(), 0);
    EXPECT_EQ(tall.grid.HorizontalRange(), 0);
    EXPECT_EQ(tall.grid.RowsOnScreen(), 3);

    // Rows going away pull the scroll position back into range.
    g.list.topRow = 90;
    g.list.DeleteRows(false);  // none marked: every row goes
    g.grid.ClampScroll();
    EXPECT_EQ(g.list.topRow, 0);
    EXPECT_EQ(g.grid.RowsOnScreen(), 0);
}

TEST(ResultGridScroll, ScrollBarRequests) {
    Grid g(Rows(1, 100, 5), 20, 10);
    struct Step {
        bool vertical;
        ScrollRequest request;
        std::int32_t track;
        bool changed;
        std::int32_t top;
        std::int32_t left;
    };
    const Step steps[] = {
        {true, ScrollRequest::LineUp, 0, false, 0, 0},
        {true, ScrollRequest::LineDown, 0, true, 1, 0},
        {true, ScrollRequest::PageDown, 0, true, 11, 0},
        {true, ScrollRequest::Track, 200, true, 90, 0},
        {true, ScrollRequest::PageDown, 0, false, 90, 0},
        {true, ScrollRequest::PageUp, 0, true, 80, 0},
        {true, ScrollRequest::Other, 0, false, 80, 0},
        {false, ScrollRequest::PageDown, 0, true, 80, 20},
        {false, ScrollRequest::LineDown, 0, false, 80, 20},
        {false, ScrollRequest::LineUp, 0, true, 80, 19},
        {false, ScrollRequest::Track, -5, true, 80, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.request));
        EXPECT_EQ(g.grid.Scroll(s.vertical, s.request, s.track), s.changed);
        EXPECT_EQ(g.list.topRow, s.top);
        EXPECT_EQ(g.list.leftColumn, s.left);
    }
    EXPECT_EQ(g.list.cursorRow, 0) << "scrolling leaves the cursor";
}

TEST(ResultGridCursor, PageDownFromTheTopPutsTheCursorOnTheTopLine) {
    Grid g(Rows(1, 100, 1), 40, 10);
    EXPECT_TRUE(g.grid.Move(GridMove::PageDown));
    EXPECT_EQ(g.list.cursorRow, 10);
    EXPECT_EQ(g.list.topRow, 10);
}

TEST(ResultGridCursor, DownAndUpScrollByOneLineAtTheEdges) {
    Grid g(Rows(1, 100, 1), 40, 10);
    g.grid.SetCursorCell(0, 9, true);
    EXPECT_EQ(g.list.topRow, 0);
    EXPECT_TRUE(g.grid.Move(GridMove::Down));
    EXPECT_EQ(g.list.cursorRow, 10);
    EXPECT_EQ(g.list.topRow, 1);
    for (int k = 0; k < 9; ++k) g.grid.Move(GridMove::Up);
    EXPECT_EQ(g.list.cursorRow, 1);
    EXPECT_EQ(g.list.topRow, 1);
    g.grid.Move(GridMove::Up);
    EXPECT_EQ(g.list.topRow, 0);
    EXPECT_FALSE(g.grid.Move(GridMove::Up)) << "already on the first line";
}

TEST(ResultGridCursor, KeysMoveWithinTheList) {
    struct Case {
        const char* what;
        std::int32_t column, row, top;
        GridMove move;
        bool changed;
        std::int32_t toColumn, toRow, toTop;
    };
    const Case cases[] = {
        {"Page Up stops at the first line", 0, 5, 0, GridMove::PageUp, true, 0, 0, 0},
        // Off screen the line comes back at half the cursor's former distance from the top.
        {"Page Up off the top", 0, 56, 50, GridMove::PageUp, true, 0, 46, 43},
        {"Page Down stops at the last line", 0, 95, 90, GridMove::PageDown, true, 0, 99, 90},
        {"Page Down from the last line", 0, 99, 90, GridMove::PageDown, false, 0, 99, 90},
        {"End", 2, 3, 0, GridMove::End, true, 2, 99, 90},
        {"Home", 3, 60, 55, GridMove::Home, true, 0, 0, 0},
        {"Home at home", 0, 0, 0, GridMove::Home, false, 0, 0, 0},
        {"Left at column 0", 0, 4, 0, GridMove::Left, false, 0, 4, 0},
        {"Right at the last column", 4, 4, 0, GridMove::Right, false, 4, 4, 0},
        {"Right", 1, 4, 0, GridMove::Right, true, 2, 4, 0},
        {"Down at the last line", 0, 99, 90, GridMove::Down, false, 0, 99, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid g(Rows(1, 100, 5), 200, 10);
        g.list.cursorColumn = c.column;
        g.list.cursorRow = c.row;
        g.list.topRow = c.top;
        EXPECT_EQ(g.grid.Move(c.move), c.changed);
        EXPECT_EQ(g.list.cursorColumn, c.toColumn);
        EXPECT_EQ(g.list.cursorRow, c.toRow);
        EXPECT_EQ(g.list.topRow, c.toTop);
    }
}

TEST(ResultGridCursor, CellsScrollIntoViewSideways) {
    // 4-byte values take 10 characters each from position 10; 30 columns show.
    Grid g(Rows(2, 3, 6), 30, 3);
    g.grid.SetCursorCell(3, 0, true);  // positions 40..49
    EXPECT_EQ(g.list.leftColumn, 49 - 30 + 1);
    g.grid.SetCursorCell(2, 0, true);  // 30..39: still visible
    EXPECT_EQ(g.list.leftColumn, 20);
    g.grid.SetCursorCell(1, 0, true);  // 20..29: its first position shows
    EXPECT_EQ(g.list.leftColumn, 20);
    g.grid.Move(GridMove::Left);  // 10..19: left of the window
    EXPECT_EQ(g.list.leftColumn, 0) << "column 0 always shows from the start";
    g.list.leftColumn = 5;
    g.grid.SetCursorCell(1, 0, true);
    EXPECT_EQ(g.list.leftColumn, 5);
}

TEST(ResultGridHit, PositionsToCells) {
    // 2-byte values: " 80000000  0000  0001    " on 8 x 16 cells.
    Grid g(Rows(1, 4, 2), 40, 10);
    struct Case {
        int character;
        int line;
        std::optional<GridHit> hit;
    };
    const Case cases[] = {
        {0, 0, std::nullopt},              // the mark
        {1, 0, GridHit{0, std::nullopt}},  // the address
        {8, 3, GridHit{3, std::nullopt}},
        {9, 0, std::nullopt},  // the activation marker
        {10, 0, std::nullopt},
        {11, 1, GridHit{1, 0}},
        {14, 1, GridHit{1, 0}},
        {15, 1, std::nullopt},  // the blank between two values
        {16, 1, std::nullopt},
        {17, 2, GridHit{2, 1}},
        {20, 2, GridHit{2, 1}},
        {21, 2, std::nullopt},  // past the last value
        {23, 2, std::nullopt},
        {12, 4, std::nullopt},  // below the last line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.character << "," << c.line);
        EXPECT_EQ(g.grid.HitTest(c.character * 8 + 3, c.line * 16 + 15), c.hit);
    }
    // Scrolled: the hit test counts from the left column and the top row.
    g.list.topRow = 1;
    g.list.leftColumn = 6;
    EXPECT_EQ(g.grid.HitTest(5 * 8, 0), (GridHit{1, 0}));
    EXPECT_EQ(g.grid.HitTest(0, 2 * 16), (GridHit{3, std::nullopt}));
}

TEST(ResultGridHit, AClickMovesToTheCellOrTheLine) {
    Grid g(Rows(1, 30, 3), 40, 10);
    g.list.cursorColumn = 2;
    EXPECT_TRUE(g.grid.MoveTo({4, std::nullopt}));
    EXPECT_EQ(g.list.cursorRow, 4);
    EXPECT_EQ(g.list.cursorColumn, 2) << "a click on the address keeps the column";
    EXPECT_TRUE(g.grid.MoveTo({4, 0}));
    EXPECT_EQ(g.list.cursorColumn, 0);
    EXPECT_FALSE(g.grid.MoveTo({4, 0}));
    EXPECT_TRUE(g.grid.MoveTo({10, 1}));  // the line half showing at the bottom
    EXPECT_EQ(g.list.topRow, 1);
}

}  // namespace
}  // namespace tavik
