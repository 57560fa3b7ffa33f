// Cursor moves, region choice, scrolling, modes and line layout of the editor's model.
#include <gtest/gtest.h>

#include "memview/memory_view.h"
#include "support/fake_memory_source.h"

namespace tavik {
namespace {

using test::FakeMemorySource;

// Checks how the editor model places its cursor, nibble and view start. It covers choosing a
// region from an address, single-digit steps, clamping at region ends, scrolling as the caret
// leaves the screen, mode switches, and the line cap that keeps the visible bytes within half the
// cache. A fake memory source supplies a fixed byte pattern and logs reads and writes, so tests
// can tell which moves touch memory. kCharHeight matches the view's default character height.
constexpr int kCharHeight = 18;
// A client area of `lines` data lines under the header.
constexpr int Height(int lines) {
    return (lines + 1) * kCharHeight;
}

struct MemoryViewMoves : ::testing::Test {
    FakeMemorySource source;
    MemoryView view{source};

    void SetUp() override {
        // Ten data lines: 160 bytes visible in byte mode.
        view.LayoutLines(Height(10));
        view.ReloadCache(false);
    }
    void Down(int times) {
        for (int i = 0; i < times; ++i) ASSERT_EQ(view.PressKey(NavKey::Down), KeyResult::Done);
    }
};

TEST(MemoryViewState, StartsInByteViewAtTheStartOfK0) {
    FakeMemorySource source;
    // Built but never laid out or reloaded, so no lines are shown and nothing is read.
    const MemoryView view(source);
    EXPECT_EQ(view.regionId(), RegionId::K0);
    EXPECT_EQ(view.base(), 0x80000000u);
    EXPECT_EQ(view.limit(), 0x1FFFFFu);
    EXPECT_TRUE(view.editable());
    EXPECT_EQ(view.cursor(), 0u);
    EXPECT_EQ(view.nibble(), 1);
    EXPECT_EQ(view.mode(), ViewMode::Byte);
    EXPECT_EQ(view.unitShift(), 0);
    EXPECT_EQ(view.nibblesPerUnit(), 2);
    EXPECT_EQ(view.viewStart(), 0u);
    EXPECT_EQ(view.lineCount(), 0);
    EXPECT_EQ(view.visibleBytes(), 0u);
    EXPECT_FALSE(view.stepMove());
    EXPECT_FALSE(view.upperCase());
    EXPECT_EQ(view.charWidth(), 8);
    EXPECT_EQ(view.charHeight(), 18);
    // The per-mode widths that SetViewMode returns.
    EXPECT_EQ(view.widths().For(ViewMode::Byte), 80);
    EXPECT_EQ(view.widths().For(ViewMode::HalfWord), 72);
    EXPECT_EQ(view.widths().For(ViewMode::Word), 68);
    EXPECT_EQ(view.widths().For(ViewMode::Disassembly), 105);
    // Before any read, the cache spans offsets 0 to 2048.
    EXPECT_EQ(view.cache().start(), 0u);
    EXPECT_EQ(view.cache().end(), 2048u);
    EXPECT_FALSE(view.cache().Dirty());
    EXPECT_EQ(source.checks, 0) << "building the model touches no console";
}

TEST_F(MemoryViewMoves, AJumpChoosesTheRegionFromTheAddress) {
    struct Case {
        PsxAddress address;
        ViewMode mode;
        RegionId region;
        std::uint32_t cursor;
        int nibble;
    };
    // Offsets are masked to the region: the Scratch Pad keeps ten bits (0x1F801234 gives 0x234),
    // the BIOS fifteen (0xBFC12345 gives 0x2345) and K0 twenty-one (0x12345678 gives 0x145678).
    // 0x00500000, 0xC0000010 and 0xFFFFFFFF also land in K0 with that mask. In half word and word
    // modes, the cursor drops to the unit start and the nibble marks the addressed byte's high
    // digit.
    const Case cases[] = {
        {0x1F800010, ViewMode::Byte, RegionId::ScratchPad, 0x10, 1},
        {0x1F801234, ViewMode::Byte, RegionId::ScratchPad, 0x234, 1},
        {0xBFC00100, ViewMode::Byte, RegionId::Bios, 0x100, 1},
        {0xBFC12345, ViewMode::Byte, RegionId::Bios, 0x2345, 1},
        {0x12345678, ViewMode::Byte, RegionId::K0, 0x145678, 1},
        {0xA0001234, ViewMode::Byte, RegionId::K1, 0x1234, 1},
        // The high digit of the low byte: the third digit of the half word.
        {0xA0001234, ViewMode::HalfWord, RegionId::K1, 0x1234, 1},
        {0xA0001235, ViewMode::HalfWord, RegionId::K1, 0x1234, 3},
        {0xA0001237, ViewMode::Word, RegionId::K1, 0x1234, 7},
        {0x00500000, ViewMode::Byte, RegionId::K0, 0x100000, 1},
        {0x1F000010, ViewMode::Byte, RegionId::Extended, 0x10, 1},
        {0x00012345, ViewMode::Byte, RegionId::Ku, 0x12345, 1},
        {0x80312345, ViewMode::Byte, RegionId::K0, 0x112345, 1},
        {0xC0000010, ViewMode::Byte, RegionId::K0, 0x10, 1},
        {0xFFFFFFFF, ViewMode::Byte, RegionId::K0, 0x1FFFFF, 1},  // an address like any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.address << " mode " << static_cast<int>(c.mode));
        // A fresh source and view for each case, so every jump starts from a loaded K0.
        FakeMemorySource fresh;
        MemoryView v(fresh);
        v.LayoutLines(Height(10));
        v.ReloadCache(false);  // as the window does when it is shown
        v.SetViewMode(c.mode);
        ASSERT_TRUE(v.JumpTo(c.address));
        EXPECT_EQ(v.regionId(), c.region);
        EXPECT_EQ(v.cursor(), c.cursor);
        EXPECT_EQ(v.nibble(), c.nibble);
        EXPECT_TRUE(v.cache().Byte(c.cursor)) << "the new place is read";
        // The fake's pattern is keyed by absolute address, so base | cursor gives back the address
        // that was read.
        EXPECT_EQ(v.cache().Byte(c.cursor), FakeMemorySource::Pattern(v.base() | c.cursor));
    }
}

TEST_F(MemoryViewMoves, TheCaretOfAHalfWordJumpSitsOnTheDigitOfTheAddressedByte) {
    view.SetViewMode(ViewMode::HalfWord);
    ASSERT_TRUE(view.JumpTo(0xA0001234));
    // Line 1234 is on top; unit 2 of the line; digits shown 3,2,1,0.
    EXPECT_EQ(view.Caret().row, 1);
    // Ten address columns, then two half-word units of five columns, then position 2 among the
    // digits, which is nibble 1.
    EXPECT_EQ(view.Caret().column, 10 + 2 * 5 + 2);
    ASSERT_TRUE(view.JumpTo(0xA0001235));
    // Nibble 3 is shown first, at position 0.
    EXPECT_EQ(view.Caret().column, 10 + 2 * 5 + 0);
}

TEST_F(MemoryViewMoves, ReadOnlyRegionsAreChosenReadOnly) {
    for (PsxAddress address : {0xBFC00100u, 0x1F000010u}) {
        ASSERT_TRUE(view.JumpTo(address));
        EXPECT_FALSE(view.editable());
    }
    ASSERT_TRUE(view.JumpTo(0x1F800000));
    EXPECT_TRUE(view.editable());
}

TEST_F(MemoryViewMoves, ASwitchFlushesTheOldRegionAndReadsTheNewOneOnce) {
    // Dirties byte 0 of K0 before the switch.
    ASSERT_TRUE(view.TypeHexDigit(0xA));
    source.ClearLog();
    ASSERT_TRUE(view.JumpTo(0x1F800010));
    // K0's single dirty byte is written back before the new region is read.
    ASSERT_EQ(source.writes.size(), 1u);
    EXPECT_EQ(source.writes[0].address, 0x80000000u);
    ASSERT_EQ(source.reads.size(), 1u) << "the Scratch Pad is one block";
    EXPECT_EQ(source.reads[0].address, 0x1F800000u);

    source.ClearLog();
    ASSERT_TRUE(view.JumpTo(0x1F800200));
    EXPECT_TRUE(source.reads.empty()) << "inside the same region and cache";
}

TEST_F(MemoryViewMoves, SingleDigitStepsCarryIntoTheNeighbouringUnit) {
    struct Case {
        ViewMode mode;
        std::uint32_t cursor;
        int nibble;
        int step;
        std::uint32_t wantCursor;
        int wantNibble;
    };
    // Within a unit, +1 steps to the next lower nibble and carries past nibble 0 into the next
    // unit's top nibble; -1 mirrors this. Byte 0x20, nibble 1, stepping -1 goes to byte 0x1F,
    // nibble 0.
    const Case cases[] = {
        {ViewMode::Byte, 0x20, 1, +1, 0x20, 0},
        {ViewMode::Byte, 0x20, 0, +1, 0x21, 1},
        {ViewMode::Byte, 0x20, 1, -1, 0x1F, 0},
        {ViewMode::Byte, 0x20, 0, -1, 0x20, 1},
        {ViewMode::HalfWord, 0x20, 0, +1, 0x22, 3},  // last digit -> first of the next
        {ViewMode::HalfWord, 0x20, 3, -1, 0x1E, 0},  // first digit -> last of the previous
        {ViewMode::HalfWord, 0x20, 2, +1, 0x20, 1},
        {ViewMode::Word, 0x20, 0, +1, 0x24, 7},
        {ViewMode::Word, 0x20, 7, -1, 0x1C, 0},
        {ViewMode::Word, 0x00, 7, -1, 0x00, 7},  // nothing before the region
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.cursor
                                        << "/" << c.nibble << " step " << c.step);
        view.SetViewMode(c.mode);
        ASSERT_TRUE(view.MoveToOffset(c.cursor));
        while (view.nibble() != c.nibble) view.MoveBy(view.nibble() < c.nibble ? -1 : 1);
        ASSERT_EQ(view.cursor(), c.cursor);
        ASSERT_TRUE(view.MoveBy(c.step));
        EXPECT_EQ(view.cursor(), c.wantCursor);
        EXPECT_EQ(view.nibble(), c.wantNibble);
    }
}

TEST_F(MemoryViewMoves, MovesPastTheLimitStopOnTheLastWholeUnit) {
    struct Case {
        PsxAddress region;
        ViewMode mode;
        std::uint32_t cursor;
        int nibble;
    };
    // Each move ends on the top digit of the last whole unit. K0 ends at 0x1FFFFF, the Scratch Pad
    // at 0x3FF and the BIOS at 0x7FFF, so a word ends at 0x1FFFFC or 0x3FC and a half word at
    // 0x7FFE.
    const Case cases[] = {
        {0x80000000, ViewMode::Byte, 0x1FFFFF, 1}, {0x80000000, ViewMode::HalfWord, 0x1FFFFE, 3},
        {0x80000000, ViewMode::Word, 0x1FFFFC, 7}, {0x80000000, ViewMode::Disassembly, 0x1FFFFC, 7},
        {0x1F800000, ViewMode::Word, 0x3FC, 7},    {0xBFC00000, ViewMode::HalfWord, 0x7FFE, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.region << " mode " << static_cast<int>(c.mode));
        ASSERT_TRUE(view.JumpTo(c.region));
        view.SetViewMode(c.mode);
        // Starts near each region's end: 0x1FFF00 in K0, and 0x300 in the Scratch Pad and the
        // BIOS.
        ASSERT_TRUE(view.MoveToOffset(c.region == 0x80000000 ? 0x1FFF00 : 0x300));
        // A step far past the limit is clamped rather than refused.
        ASSERT_TRUE(view.MoveBy(0x10000));
        EXPECT_EQ(view.cursor(), c.cursor);
        EXPECT_EQ(view.nibble(), c.nibble) << "most significant digit";
        // One digit right from the last digit stays on the last unit, first digit.
        while (view.nibble() > 0) view.MoveBy(1);
        ASSERT_TRUE(view.MoveBy(1));
        EXPECT_EQ(view.cursor(), c.cursor);
        EXPECT_EQ(view.nibble(), c.nibble);
        // The view shows no bytes past the region end, and the caret stays on a data row.
        EXPECT_LE(view.viewStart() + view.visibleBytes(), view.limit() + 1);
        EXPECT_GE(view.Caret().row, 1);
        EXPECT_LE(view.Caret().row, view.lineCount());
    }
    view.SetViewMode(ViewMode::Byte);
    ASSERT_TRUE(view.JumpTo(0x80000010));
    // A step below offset 0 clamps to the first unit's high digit.
    ASSERT_TRUE(view.MoveBy(-0x100));
    EXPECT_EQ(view.cursor(), 0u);
    EXPECT_EQ(view.nibble(), 1);
}

TEST_F(MemoryViewMoves, OneLineDownOnTheLastVisibleLineScrollsExactlyOneLine) {
    for (ViewMode mode : {ViewMode::Byte, ViewMode::Word, ViewMode::Disassembly}) {
        SCOPED_TRACE(static_cast<int>(mode));
        view.SetViewMode(mode);
        // A line is 16 bytes in Byte and Word modes and 4 in disassembly.
        const std::uint32_t line = BytesPerLine(mode);
        // 0x4000 is off screen, so the jump puts its line on top with the caret on row 1.
        ASSERT_TRUE(view.MoveToOffset(0x4000));
        const std::uint32_t top = view.viewStart();
        // Rows 1 to 10 are on screen, so nine steps reach the bottom row without scrolling.
        Down(9);
        EXPECT_EQ(view.viewStart(), top);
        EXPECT_EQ(view.Caret().row, 10);
        Down(1);
        EXPECT_EQ(view.viewStart(), top + line);
        EXPECT_EQ(view.Caret().row, 10);
        Down(1);
        EXPECT_EQ(view.viewStart(), top + 2 * line);
        // Back up: the view follows only once the caret leaves the top line.
        for (int i = 0; i < 9; ++i) ASSERT_EQ(view.PressKey(NavKey::Up), KeyResult::Done);
        EXPECT_EQ(view.viewStart(), top + 2 * line);
        EXPECT_EQ(view.Caret().row, 1);
        ASSERT_EQ(view.PressKey(NavKey::Up), KeyResult::Done);
        EXPECT_EQ(view.viewStart(), top + line);
        EXPECT_EQ(view.Caret().row, 1);
    }
}

TEST_F(MemoryViewMoves, AJumpOutOfTheViewPutsTheLineOnTopOrKeepsTheDisassemblyRow) {
    ASSERT_TRUE(view.MoveToOffset(0x20));
    // 0x5038 is out of view, so its line, 0x5030, goes on top.
    ASSERT_TRUE(view.MoveToOffset(0x5038));
    EXPECT_EQ(view.viewStart(), 0x5030u);
    // 0x5058 lies within the visible 0x5030 to 0x50CF.
    ASSERT_TRUE(view.MoveToOffset(0x5058)) << "inside the view: no scrolling";
    EXPECT_EQ(view.viewStart(), 0x5030u);

    view.SetViewMode(ViewMode::Disassembly);
    ASSERT_TRUE(view.MoveToOffset(0));
    EXPECT_EQ(view.viewStart(), 0u);
    ASSERT_TRUE(view.MoveToOffset(8));
    // Offset 8 is the third 4-byte line from view start 0.
    EXPECT_EQ(view.Caret().row, 3);
    ASSERT_TRUE(view.MoveToOffset(0x9000));
    // Keeping row 3 puts the view start two lines above: 0x9000 - 8 = 0x8FF8.
    EXPECT_EQ(view.viewStart(), 0x8FF8u);
    EXPECT_EQ(view.Caret().row, 3) << "the caret keeps its screen row";
    ASSERT_TRUE(view.MoveToOffset(0x4));
    // Row 3 for offset 4 would need a view start of -4, so the start is clamped to 0.
    EXPECT_EQ(view.viewStart(), 0u) << "not below the region start";
}

TEST_F(MemoryViewMoves, ModeChangesKeepTheCaretOnTheSameDigit) {
    ASSERT_TRUE(view.MoveToOffset(0x1003));  // Byte, high digit of 1003
    struct Step {
        ViewMode mode;
        std::uint32_t cursor;
        int nibble;
        int width;
    };
    // Word 0x1000, nibble 7, is the high digit of byte 0x1003, the word's last byte; the half word
    // holding it is 0x1002, nibble 3. Going back to Byte restores 0x1003, nibble 1. Disassembly
    // keeps only the 4-byte start 0x1000, and the Byte step after it stays there.
    const Step steps[] = {
        {ViewMode::Word, 0x1000, 7, 68}, {ViewMode::HalfWord, 0x1002, 3, 72},
        {ViewMode::Byte, 0x1003, 1, 80}, {ViewMode::Disassembly, 0x1000, 1, 105},
        {ViewMode::Byte, 0x1000, 1, 80},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.mode));
        // SetViewMode returns the window width for the new mode.
        EXPECT_EQ(view.SetViewMode(s.mode), s.width);
        EXPECT_EQ(view.mode(), s.mode);
        EXPECT_EQ(view.cursor(), s.cursor);
        EXPECT_EQ(view.nibble(), s.nibble);
        // After each switch the view start is a whole line of the new mode.
        EXPECT_EQ(view.viewStart() % BytesPerLine(s.mode), 0u);
    }
    // Widths are writable through widths(), and SetViewMode returns the current value.
    view.widths().disaWidth = 120;
    EXPECT_EQ(view.SetViewMode(ViewMode::Disassembly), 120);
}

TEST_F(MemoryViewMoves, TheDisassemblyViewStartIsRoundedToSixteenInTheDumpModes) {
    view.SetViewMode(ViewMode::Disassembly);
    ASSERT_TRUE(view.MoveToOffset(0x2000));
    // A line up in disassembly moves 4 bytes, leaving a start that is not a multiple of 16.
    ASSERT_TRUE(view.ScrollLine(-1));
    EXPECT_EQ(view.viewStart(), 0x1FFCu);
    view.SetViewMode(ViewMode::Byte);
    // Byte mode rounds that start down to the line boundary 0x1FF0.
    EXPECT_EQ(view.viewStart(), 0x1FF0u);
}

TEST_F(MemoryViewMoves, HomeAndEndAlignAndClampLikeEveryMove) {
    struct Case {
        ViewMode mode;
        std::uint32_t cursor;
        int nibble;
    };
    for (const Case& c :
         {Case{ViewMode::Byte, 0x1FFFFF, 1}, Case{ViewMode::HalfWord, 0x1FFFFE, 3},
          Case{ViewMode::Word, 0x1FFFFC, 7}, Case{ViewMode::Disassembly, 0x1FFFFC, 7}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        view.SetViewMode(c.mode);
        // End lands on the top digit of the last whole unit, with the view ending exactly at
        // 0x200000 and the caret on the bottom row.
        ASSERT_EQ(view.PressKey(NavKey::End), KeyResult::Done);
        EXPECT_EQ(view.cursor(), c.cursor);
        EXPECT_EQ(view.nibble(), c.nibble);
        EXPECT_EQ(view.viewStart(), 0x200000u - view.visibleBytes());
        EXPECT_EQ(view.Caret().row, view.lineCount());
        // The thumb is (cursor + 1) / 128, so 0x1FFFFF gives 16384.
        EXPECT_EQ(view.scrollThumb(), static_cast<int>((c.cursor + 1) / 128));
        // The cache was refilled around the end, up to and including the last byte.
        EXPECT_GE(view.cache().end(), 0x200000u);
        EXPECT_TRUE(view.cache().Byte(0x1FFFFF));
        ASSERT_EQ(view.PressKey(NavKey::Home), KeyResult::Done);
        EXPECT_EQ(view.cursor(), 0u);
        EXPECT_EQ(view.nibble(), 1);
        EXPECT_EQ(view.viewStart(), 0u);
        EXPECT_EQ(view.scrollThumb(), 0);
    }
}

TEST_F(MemoryViewMoves, TheScrollThumbFollowsTheCursor) {
    // (0x7E + 1) / 128 = 0 but (0x7F + 1) / 128 = 1, so the thumb advances at each 128-byte
    // boundary of cursor + 1.
    for (const auto& [offset, thumb] :
         {std::pair{0x7Eu, 0}, {0x7Fu, 1}, {0x12345u, 0x12346 / 128}, {0x1FFFFFu, 16384}}) {
        ASSERT_TRUE(view.MoveToOffset(offset));
        EXPECT_EQ(view.scrollThumb(), thumb) << std::hex << offset;
    }
}

TEST_F(MemoryViewMoves, TallWindowsAreCappedAtOneCacheHalf) {
    struct Case {
        ViewMode mode;
        int lines;
        int shown;
    };
    // The caps are 64 dump lines of 16 bytes and 256 disassembly lines of 4 bytes, which keeps the
    // visible bytes within MemoryCache::kHalf.
    const Case cases[] = {
        {ViewMode::Byte, 64, 64},          {ViewMode::Byte, 65, 64},
        {ViewMode::Word, 200, 64},         {ViewMode::Disassembly, 256, 256},
        {ViewMode::Disassembly, 400, 256}, {ViewMode::HalfWord, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.lines);
        view.SetViewMode(c.mode);
        view.LayoutLines(Height(c.lines));
        EXPECT_EQ(view.lineCount(), c.shown);
        EXPECT_EQ(view.visibleBytes(), static_cast<std::uint32_t>(c.shown) * BytesPerLine(c.mode));
        EXPECT_LE(view.visibleBytes(), MemoryCache::kHalf);
    }
    view.LayoutLines(kCharHeight - 1);
    EXPECT_EQ(view.lineCount(), 0) << "not even the header fits";
    view.LayoutLines(kCharHeight);
    EXPECT_EQ(view.lineCount(), 0) << "the header only";
}

TEST_F(MemoryViewMoves, TheScratchPadViewNeverStartsBelowZero) {
    // The Scratch Pad's 0x400 bytes fill exactly the capped 64 dump lines, or 256 disassembly
    // lines, so the view can only start at 0.
    ASSERT_TRUE(view.JumpTo(0x1F800100));
    for (ViewMode mode : {ViewMode::Byte, ViewMode::Disassembly}) {
        SCOPED_TRACE(static_cast<int>(mode));
        view.SetViewMode(mode);
        view.LayoutLines(Height(1000));
        EXPECT_EQ(view.viewStart(), 0u);
        ASSERT_EQ(view.PressKey(NavKey::End), KeyResult::Done);
        EXPECT_EQ(view.viewStart(), 0u);
        EXPECT_EQ(view.visibleBytes(), 0x400u);
        // With the whole region visible, PageDown leaves the view at 0.
        ASSERT_EQ(view.PressKey(NavKey::PageDown), KeyResult::Done);
        EXPECT_EQ(view.viewStart(), 0u);
        EXPECT_TRUE(view.cache().Byte(0x3FF));
    }
}

TEST_F(MemoryViewMoves, GrowingTheWindowAtTheEndPullsTheViewBack) {
    ASSERT_EQ(view.PressKey(NavKey::End), KeyResult::Done);
    // Ten lines of 16 bytes end the view at the region end.
    ASSERT_EQ(view.viewStart(), 0x200000u - 160);
    // Twenty lines would run past the end, so the view start moves back to keep the last line at
    // the bottom, and the bytes newly shown are read.
    view.LayoutLines(Height(20));
    EXPECT_EQ(view.viewStart(), 0x200000u - 320);
    EXPECT_TRUE(view.cache().Byte(0x200000 - 320));
}

}  // namespace
}  // namespace tavik
