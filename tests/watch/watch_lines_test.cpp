// What an observe window shows: its lines per view, the change marks, the
// "??" of a failed read, its size and its scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "watch/watch_layout.h"
#include "watch/watch_lines.h"

namespace tavik {
namespace {

// Sets only the address, length and view; every other field keeps the default of a fresh
// WatchSlot.
WatchSlot Slot(PsxAddress address, std::uint32_t length, WatchView view) {
    WatchSlot slot;
    slot.address = address;
    slot.length = length;
    slot.view = view;
    return slot;
}

// A reading of `count` bytes from `start`: 0x00, 0x01, 0x02, ...
WatchReading Counting(PsxAddress start, std::uint32_t count) {
    // The bytes start empty and are cast to eight bits, so a count over 256 starts again at 0x00.
    WatchReading reading{start, {}};
    for (std::uint32_t i = 0; i < count; ++i) reading.bytes.push_back(static_cast<std::uint8_t>(i));
    return reading;
}

// The lines as the window paints them: each cell at its column.
std::vector<std::string> Screen(const std::vector<WatchLine>& lines) {
    std::vector<std::string> screen;
    for (const WatchLine& line : lines) {
        std::string text;
        for (const WatchCell& cell : line) {
            const auto column = static_cast<std::size_t>(cell.column);
            // Cells need not touch: any gap up to a cell's column is filled with spaces, so each
            // string has the fixed-width layout the window paints.
            if (text.size() < column) text.resize(column, ' ');
            // A cell whose column falls inside the text so far overwrites the characters there
            // rather than being appended.
            text.replace(column, cell.text.size(), cell.text);
        }
        screen.push_back(text);
    }
    return screen;
}

// Texts of the marked cells in line order, separators included, so a byte cell is compared as "
// EE" and not "EE".
std::vector<std::string> ChangedCells(const std::vector<WatchLine>& lines) {
    std::vector<std::string> changed;
    for (const WatchLine& line : lines)
        for (const WatchCell& cell : line)
            if (cell.changed) changed.push_back(cell.text);
    return changed;
}

TEST(WatchLinesTest, ByteViewShowsOnlyTheObservedBytesOfEachRow) {
    // Rows start at 16-aligned addresses: 0x80010008 falls at +8 of the row 0x80010000, so that
    // row's first eight byte columns stay blank and the sixteen bytes spill into the row
    // 0x80010010 after the header.
    const WatchSlot slot = Slot(0x80010008, 16, WatchView::Byte);
    const WatchReading reading = Counting(0x80010008, 16);
    EXPECT_EQ(Screen(WatchLines(slot, reading, reading)),
              (std::vector<std::string>{
                  "          +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F",
                  "80010000                          00 01 02 03 04 05 06 07",
                  "80010010  08 09 0A 0B 0C 0D 0E 0F",
              }));
}

// The values of the half-word and word views are those at the line's own
// address: the window reads from the address rounded down.
TEST(WatchLinesTest, HalfWordAndWordViewsReadFromTheAlignedAddress) {
    // Bytes 0x80010001 to 0x80010004 touch the half words at 0x80010000, 0x80010002 and
    // 0x80010004: three of them, six bytes from the aligned start.
    const WatchSlot half = Slot(0x80010001, 4, WatchView::HalfWord);
    EXPECT_EQ(WatchReadSpan(half).start, 0x80010000u);
    EXPECT_EQ(WatchReadSpan(half).count, 6u) << "every half word the bytes touch";
    const WatchReading halfReading = Counting(0x80010000, 6);
    // Half words are little-endian, so bytes 00 01 read as "0100". The +000 offset counts from the
    // aligned start and not from the slot's own address.
    EXPECT_EQ(Screen(WatchLines(half, halfReading, halfReading)), (std::vector<std::string>{
                                                                      "80010000 +000  0100",
                                                                      "80010002 +002  0302",
                                                                      "80010004 +004  0504",
                                                                  }));

    // Bytes 0x80010002 to 0x80010005 touch the words at 0x80010000 and 0x80010004: eight bytes in
    // all.
    const WatchSlot word = Slot(0x80010002, 4, WatchView::Word);
    EXPECT_EQ(WatchReadSpan(word).start, 0x80010000u);
    EXPECT_EQ(WatchReadSpan(word).count, 8u);
    const WatchReading wordReading = Counting(0x80010000, 8);
    EXPECT_EQ(Screen(WatchLines(word, wordReading, wordReading)), (std::vector<std::string>{
                                                                      "80010000 +000  03020100",
                                                                      "80010004 +004  07060504",
                                                                  }));
}

TEST(WatchLinesTest, ChangedValuesAreMarkedAgainstThePreviousReading) {
    const WatchReading before = Counting(0x80010000, 8);
    WatchReading after = before;
    // Only byte 5 differs, so each view should mark exactly one cell.
    after.bytes[5] = 0xEE;

    const WatchSlot bytes = Slot(0x80010000, 8, WatchView::Byte);
    EXPECT_EQ(ChangedCells(WatchLines(bytes, after, before)), (std::vector<std::string>{" EE"}));
    EXPECT_TRUE(AnyWatchValueChanged(bytes, after, before));

    const WatchSlot half = Slot(0x80010000, 8, WatchView::HalfWord);
    // Byte 5 lies in the half word at offset 4 (bytes 04 EE), read little-endian as "EE04".
    EXPECT_EQ(ChangedCells(WatchLines(half, after, before)), (std::vector<std::string>{"EE04"}));
    const WatchSlot word = Slot(0x80010000, 8, WatchView::Word);
    // The word at offset 4 holds bytes 04 EE 06 07, shown as "0706EE04".
    EXPECT_EQ(ChangedCells(WatchLines(word, after, before)),
              (std::vector<std::string>{"0706EE04"}));

    // Two identical readings mark nothing.
    EXPECT_TRUE(ChangedCells(WatchLines(word, before, before)).empty());
    EXPECT_FALSE(AnyWatchValueChanged(word, before, before));
}

// A failed read shows "??" and is no change: nothing to compare with.
TEST(WatchLinesTest, AFailedReadShowsQuestionMarksAndNoChange) {
    // An empty byte list is a read that failed.
    const WatchReading failed{0x80010000, {}};
    const WatchReading good = Counting(0x80010000, 4);
    const WatchSlot word = Slot(0x80010000, 4, WatchView::Word);
    // A word cell shows eight question marks, one for each hex digit it would have.
    EXPECT_EQ(Screen(WatchLines(word, failed, good)),
              (std::vector<std::string>{"80010000 +000  ????????"}));
    EXPECT_FALSE(AnyWatchValueChanged(word, failed, good));
    // A failure on either side counts as no change.
    EXPECT_FALSE(AnyWatchValueChanged(word, good, failed)) << "a fresh reading after a failure";

    const WatchSlot bytes = Slot(0x80010000, 2, WatchView::Byte);
    // Index 1 skips the byte view's header line.
    EXPECT_EQ(Screen(WatchLines(bytes, failed, good))[1], "80010000  ?? ??");
}

TEST(WatchLayoutTest, SizeAndScrollRangePerView) {
    // Expected rows, width in characters, height in lines, lowest scroll position and page step
    // for one slot.
    struct Case {
        WatchSlot slot;
        int rows, widthChars, heightLines, minScrollLines, pageLines;
    };
    // Across these cases the height is the row count plus 3 in the byte view and plus 2 in the
    // others. The width is two characters more than a full line as Screen draws it: 57 and 59, 19
    // and 21, 23 and 25.
    const Case cases[] = {
        {Slot(0x80010008, 16, WatchView::Byte), 2, 59, 5, 0, 16},
        {Slot(0x80010000, 0x400, WatchView::Byte), 64, 59, 67, -62, 16},
        {Slot(0x80010000, 1, WatchView::Byte), 1, 59, 4, 0, 16},
        {Slot(0x80010000, 3, WatchView::HalfWord), 2, 21, 4, -1, 8},
        {Slot(0x80010000, 0x400, WatchView::Word), 256, 25, 258, -255, 4},
    };
    for (const Case& c : cases) {
        // Labels any failure with the slot's address in hex, its length and its view number.
        SCOPED_TRACE(testing::Message() << std::hex << c.slot.address << " " << c.slot.length
                                        << " view " << static_cast<int>(c.slot.view));
        const WatchLayout layout = LayoutWatch(c.slot);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.widthChars, c.widthChars);
        EXPECT_EQ(layout.heightLines, c.heightLines);
        EXPECT_EQ(layout.minScrollLines, c.minScrollLines);
        EXPECT_EQ(layout.pageLines, c.pageLines);
    }
    // 0x400 bytes as words: 256 lines, more than any window is tall.
    EXPECT_EQ(WatchLines(Slot(0x80010000, 0x400, WatchView::Word), {}, {}).size(), 256u);
}

TEST(WatchLayoutTest, AWindowAtTheTopOfTheAddressSpaceDoesNotWrap) {
    // 0xFFFFFF00 plus 0x400 would pass the top of 32 bits, so the span stops at the end of the
    // address space: 0x100 bytes.
    const WatchSpan span = WatchReadSpan(Slot(0xFFFFFF00, 0x400, WatchView::Word));
    EXPECT_EQ(span.start, 0xFFFFFF00u);
    EXPECT_EQ(span.count, 0x100u);
}

TEST(WatchLayoutTest, KeysScrollByWholeLinesWithinTheRange) {
    const WatchLayout layout = LayoutWatch(Slot(0x80010000, 0x400, WatchView::Word));
    // Scroll positions are whole multiples of this line height and run from 0 down to
    // minScrollLines times it. Here that is -255 times 10.
    const int line = 10;
    const int bottom = -255 * line;
    struct Case {
        int from;
        WatchKey key;
        int to;
    };
    // PageDown from 0 goes to -40, four lines, which is this layout's pageLines. Moves past either
    // end stop there, as Up from 0, PageUp from -20 and PageDown from just above the bottom show.
    const Case cases[] = {
        {0, WatchKey::Up, 0},
        {0, WatchKey::Down, -10},
        {-10, WatchKey::Up, 0},
        {0, WatchKey::PageDown, -40},
        {-20, WatchKey::PageUp, 0},
        {-500, WatchKey::Home, 0},
        {0, WatchKey::End, bottom},
        {bottom, WatchKey::Down, bottom},
        {bottom + 10, WatchKey::PageDown, bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << static_cast<int>(c.key));
        EXPECT_EQ(WatchScrollAfterKey(c.from, c.key, line, layout), c.to);
    }
    // A window that fits does not scroll.
    const WatchLayout small = LayoutWatch(Slot(0x80010000, 4, WatchView::Byte));
    // A four-byte slot has nothing to scroll, so even End leaves the position at 0.
    EXPECT_EQ(WatchScrollAfterKey(0, WatchKey::End, line, small), 0);
}

}  // namespace
}  // namespace tavik
