// Keys, scroll bar, mouse clicks and hex typing on the editor's model.
#include <gtest/gtest.h>

#include "memview/memory_view.h"
#include "support/fake_memory_source.h"

namespace tavik {
namespace {

using test::FakeMemorySource;

// Exercises the editor model's input handling against a fake memory source: mouse clicks mapped to
// digits, pixel clicks, hex typing and how the caret advances, and keys and the scroll bar. Each
// test places the caret with MoveToOffset or JumpTo, applies one input, and checks the cursor,
// nibble, view start and cache dirtiness. Writes are checked through the fake's log after
// FlushCache. kLines sets ten data lines under the header, which makes a page 0xA0 bytes in byte
// mode.
constexpr int kLines = 10;

struct MemoryViewInput : ::testing::Test {
    FakeMemorySource source;
    MemoryView view{source};

    void SetUp() override {
        view.LayoutLines((kLines + 1) * view.charHeight());
        // Loads the cache at the start of K0 before any test moves.
        view.ReloadCache(false);
    }
    void Type(std::initializer_list<int> digits) {
        for (int d : digits) ASSERT_TRUE(view.TypeHexDigit(d));
    }
};

TEST_F(MemoryViewInput, AClickPutsTheCaretOnTheDigitUnderIt) {
    struct Case {
        ViewMode mode;
        int column;
        int row;
        bool taken;
        std::uint32_t cursor;  // from the view start
        int nibble;
    };
    // Columns 0 to 9 hold the address. From column 10, a byte takes three columns (high digit, low
    // digit, blank), a half word five and a word nine. Column 56 on row 10 is (56-10)/3 = 15
    // remainder 1: the low digit of byte 15 on the tenth line, 0x9F. Row 0 is the header. A nibble
    // of -1 means the click leaves the nibble alone.
    const Case cases[] = {
        {ViewMode::Byte, 10, 1, true, 0x00, 1},
        {ViewMode::Byte, 11, 1, true, 0x00, 0},
        {ViewMode::Byte, 12, 1, false, 0, 0},  // the blank between bytes
        {ViewMode::Byte, 13, 2, true, 0x11, 1},
        {ViewMode::Byte, 56, 10, true, 0x9F, 0},
        {ViewMode::Byte, 58, 1, false, 0, 0},  // past the sixteenth byte
        {ViewMode::Byte, 9, 1, false, 0, 0},   // the address column
        {ViewMode::Byte, 10, 0, false, 0, 0},  // the header
        {ViewMode::Byte, 10, 11, false, 0, 0},
        {ViewMode::HalfWord, 10, 1, true, 0x00, 3},
        {ViewMode::HalfWord, 13, 1, true, 0x00, 0},
        {ViewMode::HalfWord, 14, 1, false, 0, 0},
        {ViewMode::HalfWord, 15, 3, true, 0x22, 3},
        {ViewMode::HalfWord, 48, 1, true, 0x0E, 0},
        {ViewMode::HalfWord, 50, 1, false, 0, 0},
        {ViewMode::Word, 10, 1, true, 0x00, 7},
        {ViewMode::Word, 17, 1, true, 0x00, 0},
        {ViewMode::Word, 18, 1, false, 0, 0},
        {ViewMode::Word, 19, 2, true, 0x14, 7},
        {ViewMode::Word, 46, 1, false, 0, 0},
        {ViewMode::Disassembly, 40, 3, true, 0x08, -1},  // any column past the address
        {ViewMode::Disassembly, 5, 3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " column "
                                        << c.column << " row " << c.row);
        view.SetViewMode(c.mode);
        // Each case starts at 0x1234, which may scroll the view, so expected cursors are measured
        // from viewStart.
        ASSERT_TRUE(view.MoveToOffset(0x1234));
        const std::uint32_t top = view.viewStart();
        const std::uint32_t cursor = view.cursor();
        const int nibble = view.nibble();
        EXPECT_EQ(view.ClickCell(c.column, c.row), c.taken);
        EXPECT_EQ(view.viewStart(), top) << "a click never scrolls";
        EXPECT_EQ(view.cursor(), c.taken ? top + c.cursor : cursor);
        EXPECT_EQ(view.nibble(), c.taken && c.nibble >= 0 ? c.nibble : nibble);
        if (c.taken) {
            EXPECT_EQ(view.Caret().row, c.row);
            // In disassembly the caret column is not tied to the clicked column, so only the row
            // is checked.
            if (c.mode != ViewMode::Disassembly) {
                EXPECT_EQ(view.Caret().column, c.column);
            }
        }
    }
}

TEST_F(MemoryViewInput, AClickInPixelsUsesTheCharacterSize) {
    // With 7x15 characters, x = 97 falls in column 13 and y = 44 in row 2, which in byte mode is
    // the high digit of byte 0x11.
    view.SetCharSize(7, 15);
    // Ten data lines at the new height.
    view.LayoutLines(11 * 15);
    ASSERT_TRUE(view.ClickPixel(7 * 13 + 6, 15 * 2 + 14));
    EXPECT_EQ(view.cursor(), 0x11u);
    EXPECT_EQ(view.nibble(), 1);
    EXPECT_FALSE(view.ClickPixel(-3, 20)) << "left of the window";
}

TEST_F(MemoryViewInput, TypingOnTheFirstDigitOfAWordChangesItsLastByte) {
    view.SetViewMode(ViewMode::Word);
    ASSERT_TRUE(view.JumpTo(0x80010000));
    ASSERT_TRUE(view.ClickCell(10, 1));
    ASSERT_EQ(view.nibble(), 7);
    // The fake's pattern at the word's last byte; because words are little-endian, the word's
    // first digit is that byte's high nibble.
    const std::uint8_t before = FakeMemorySource::Pattern(0x80010003);
    Type({1});
    // Only the high nibble changes: 1 over the pattern's low nibble.
    EXPECT_EQ(view.cache().Byte(0x10003), (before & 0x0F) | 0x10);
    // The caret stays in the word, one digit lower.
    EXPECT_EQ(view.cursor(), 0x10000u);
    EXPECT_EQ(view.nibble(), 6);
    Type({2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(view.cache().Word(0x10000), 0x12345678u) << "the word reads as typed";
    // After the eighth digit the caret goes to the top digit of the next word.
    EXPECT_EQ(view.cursor(), 0x10004u);
    EXPECT_EQ(view.nibble(), 7);

    source.ClearLog();
    ASSERT_TRUE(view.FlushCache(true));
    ASSERT_EQ(source.writes.size(), 1u);
    EXPECT_EQ(source.writes[0].address, 0x80010000u);
    // Four adjacent dirty bytes go out as one write, least significant byte first.
    EXPECT_EQ(source.writes[0].bytes, (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}));
}

TEST_F(MemoryViewInput, TypingFThenZeroOverAByteLeavesTheCaretOnTheNextByte) {
    source.Put(0x80010000, {0x12});
    ASSERT_TRUE(view.JumpTo(0x80010000));
    ASSERT_EQ(view.nibble(), 1);
    Type({0xF});
    EXPECT_EQ(view.cache().Byte(0x10000), 0xF2);
    Type({0x0});
    EXPECT_EQ(view.cache().Byte(0x10000), 0xF0);
    // The low digit completes the byte, so the caret goes to the next byte's high digit.
    EXPECT_EQ(view.cursor(), 0x10001u);
    EXPECT_EQ(view.nibble(), 1);
    EXPECT_TRUE(view.cache().IsDirty(0x10000));
    // Dirtiness is per byte; the caret only moved onto the next byte.
    EXPECT_FALSE(view.cache().IsDirty(0x10001));
}

TEST_F(MemoryViewInput, DigitsAreIgnoredWhereTheyCannotGo) {
    struct Case {
        const char* what;
        PsxAddress address;
        ViewMode mode;
    };
    // The BIOS and Extended regions are read-only, and disassembly takes no digits in any region.
    const Case cases[] = {
        {"BIOS", 0xBFC00100, ViewMode::Byte},
        {"Extended", 0x1F000010, ViewMode::Word},
        {"Disassembly", 0x80010000, ViewMode::Disassembly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.SetViewMode(c.mode);
        ASSERT_TRUE(view.JumpTo(c.address));
        const auto before = view.cache().Byte(view.caretByteOffset());
        const std::uint32_t cursor = view.cursor();
        const int nibble = view.nibble();
        // A refused digit returns false and changes neither the cache nor the caret.
        EXPECT_FALSE(view.TypeHexDigit(0xA));
        EXPECT_EQ(view.cache().Byte(view.caretByteOffset()), before);
        EXPECT_FALSE(view.cache().Dirty());
        EXPECT_EQ(view.cursor(), cursor);
        EXPECT_EQ(view.nibble(), nibble);
    }
}

TEST_F(MemoryViewInput, AByteThatWasNeverReadCannotBeTypedInto) {
    FakeMemorySource dead;
    dead.failReads = true;
    MemoryView blind(dead);
    blind.LayoutLines(11 * 18);
    // Every read fails, so the cache holds no known bytes.
    EXPECT_FALSE(blind.ReloadCache(false));
    EXPECT_FALSE(blind.TypeHexDigit(1));
    // The refused digit leaves the caret on the high digit.
    EXPECT_EQ(blind.nibble(), 1);
    EXPECT_FALSE(blind.cache().Dirty());
}

TEST_F(MemoryViewInput, TypingOnTheLastVisibleDigitScrollsOneLine) {
    // 0x9F is the last byte of the tenth line while the view starts at 0.
    ASSERT_TRUE(view.MoveToOffset(0x9F));
    view.MoveBy(1);  // low digit
    ASSERT_EQ(view.viewStart(), 0u);
    // Completing the byte moves the caret to 0xA0, which is off screen, so the view scrolls one
    // 16-byte line.
    Type({7});
    EXPECT_EQ(view.cursor(), 0xA0u);
    EXPECT_EQ(view.viewStart(), 0x10u);
}

TEST_F(MemoryViewInput, KeysMoveByDigitLineAndPage) {
    struct Case {
        ViewMode mode;
        NavKey key;
        std::uint32_t cursor;
    };
    // From 0x1000, a line is 0x10 bytes in byte mode and 4 in disassembly, and a page is ten
    // lines: 0xA0 or 0x28.
    const Case cases[] = {
        {ViewMode::Byte, NavKey::Down, 0x1010},
        {ViewMode::Byte, NavKey::Up, 0x0FF0},
        {ViewMode::Byte, NavKey::PageDown, 0x10A0},
        {ViewMode::Byte, NavKey::PageUp, 0x0F60},
        {ViewMode::Disassembly, NavKey::Down, 0x1004},
        {ViewMode::Disassembly, NavKey::Up, 0x0FFC},
        {ViewMode::Disassembly, NavKey::PageDown, 0x1028},
        {ViewMode::Word, NavKey::Right, 0x1000},  // one digit: same word
        {ViewMode::Word, NavKey::Left, 0x0FFC},   // from the first digit: previous word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.mode) << " key " << static_cast<int>(c.key));
        view.SetViewMode(c.mode);
        ASSERT_TRUE(view.MoveToOffset(0x1000));
        // Word mode clicks column 10 to put the caret on nibble 7, so Right and Left start from
        // the first digit.
        if (c.mode == ViewMode::Word) {
            ASSERT_TRUE(view.ClickCell(10, view.Caret().row));
        }
        EXPECT_EQ(view.PressKey(c.key), KeyResult::Done);
        EXPECT_EQ(view.cursor(), c.cursor);
        EXPECT_FALSE(view.stepMove()) << "every move ends with the flag cleared";
    }
    view.SetViewMode(ViewMode::Disassembly);
    // Disassembly has no digit caret, so Left and Right are left to the caller.
    EXPECT_EQ(view.PressKey(NavKey::Left), KeyResult::NotMine);
    EXPECT_EQ(view.PressKey(NavKey::Right), KeyResult::NotMine);
}

TEST_F(MemoryViewInput, WithoutVisibleLinesOnlyAbsoluteMovesHappen) {
    // One character height fits only the header, so visibleBytes is 0.
    view.LayoutLines(view.charHeight());  // room for the header only
    ASSERT_EQ(view.visibleBytes(), 0u);
    ASSERT_TRUE(view.MoveToOffset(0x100));
    for (NavKey key : {NavKey::Down, NavKey::Up, NavKey::PageDown, NavKey::Right}) {
        // Relative moves are accepted but leave the cursor where it is.
        EXPECT_EQ(view.PressKey(key), KeyResult::Done);
        EXPECT_EQ(view.cursor(), 0x100u);
        EXPECT_FALSE(view.stepMove()) << "no move, no flag left behind";
    }
    EXPECT_TRUE(view.ScrollLine(1));
    EXPECT_EQ(view.cursor(), 0x100u);
    // End and Home set the cursor outright, so they still work: End goes to the region's last
    // byte.
    EXPECT_EQ(view.PressKey(NavKey::End), KeyResult::Done);
    EXPECT_EQ(view.cursor(), 0x1FFFFFu);
    EXPECT_EQ(view.PressKey(NavKey::Home), KeyResult::Done);
    EXPECT_EQ(view.cursor(), 0u);
}

TEST_F(MemoryViewInput, TheScrollBarMovesByLinesPagesAndThumb) {
    ASSERT_TRUE(view.MoveToOffset(0x2000));
    ASSERT_TRUE(view.ScrollLine(1));
    EXPECT_EQ(view.cursor(), 0x2010u);
    ASSERT_TRUE(view.ScrollLine(-1));
    EXPECT_EQ(view.cursor(), 0x2000u);
    // A page is ten lines, 0xA0 bytes.
    ASSERT_TRUE(view.ScrollPage(1));
    EXPECT_EQ(view.cursor(), 0x20A0u);
    ASSERT_TRUE(view.ScrollPage(-1));
    EXPECT_EQ(view.cursor(), 0x2000u);
    // Thumb positions count steps of 128 bytes: 3 gives offset 384.
    ASSERT_TRUE(view.ScrollThumbTrack(3));
    EXPECT_EQ(view.cursor(), 384u);
    // 16384 steps is 0x200000, one past the end, so the cursor is clamped to the limit.
    ASSERT_TRUE(view.ScrollThumbTrack(16384));
    EXPECT_EQ(view.cursor(), 0x1FFFFFu) << "the thumb's end is the limit";
    ASSERT_TRUE(view.JumpTo(0x1F800000));
    // In the 1 KB Scratch Pad, 100 steps would be offset 12800, clamped to its limit 0x3FF.
    ASSERT_TRUE(view.ScrollThumbTrack(100));
    EXPECT_EQ(view.cursor(), 0x3FFu);
}

}  // namespace
}  // namespace tavik
