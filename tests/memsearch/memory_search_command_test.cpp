// The editor's search commands on its model: caret moves, "Data not Found",
// the edits written first, F8 inside the region shown, Escape.
#include <gtest/gtest.h>

#include "disasm/disassembler.h"
#include "memsearch/memory_search_command.h"
#include "memview/memory_view.h"
#include "support/fake_memory_source.h"
#include "support/fake_shell.h"

namespace tavik {
namespace {

using test::FakeMemorySource;

constexpr PsxAddress kK0 = 0x80000000;
constexpr PsxAddress kScratchPad = 0x1F800000;

// Memory holds 2 MiB at k0 plus the 1 KiB scratch pad. The view lays out 11 lines and fills its
// cache, and then the reads are cleared, so each test counts only the reads its own search makes.
struct EditorSearchTest : ::testing::Test {
    void SetUp() override {
        memory.AddStretch(kScratchPad, 0x400);
        view.LayoutLines(11 * view.charHeight());
        view.ReloadCache(false);
        memory.reads.clear();
    }
    MemorySearchState Confirmed(SearchKind kind, const char* text, NumberBase base,
                                bool caseSensitive = false) {
        MemorySearchState state;
        EXPECT_EQ(AcceptSearchEntry(state, kind, {text, base, caseSensitive}), SearchInput::Ok);
        return state;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        // Each message box becomes "text / title", the form kNotFound uses.
        for (const auto& box : shell.boxes) texts.push_back(box.text + " / " + box.title);
        return texts;
    }
    const std::vector<std::string> kNotFound{"Data not Found / Tavik"};

    FakeMemorySource memory{kK0, 0x200000};
    MemoryView view{memory};
    test::FakeShell shell;
    EditorSearch editor{view, memory, shell, EscapeCancel(shell)};
};

TEST_F(EditorSearchTest, FindsAtTheCaretThenAgainFromTheByteAfterIt) {
    memory.Put(kK0 + 0x200, {0x12, 0x34, 0x56});
    memory.Put(kK0 + 0x100000, {0x12, 0x34, 0x56});
    view.MoveToOffset(0x200);
    const MemorySearchState state =
        Confirmed(SearchKind::Bytes, "12,34 56", NumberBase::Hexadecimal);

    // The match at the caret itself is found; SearchAgain starts at the next byte, so it skips to
    // 0x100000.
    EXPECT_EQ(SearchFromCaret(state, editor), SearchOutcome::Found);
    EXPECT_EQ(view.cursor(), 0x200u);
    EXPECT_EQ(SearchAgain(state, editor), SearchOutcome::Found);
    EXPECT_EQ(view.cursor(), 0x100000u);
    EXPECT_TRUE(shell.boxes.empty());

    EXPECT_EQ(SearchAgain(state, editor), SearchOutcome::NotFound);
    EXPECT_EQ(Boxes(), kNotFound);
    EXPECT_EQ(view.cursor(), 0x100000u);
    // Each of the three searches shows the wait cursor once, and the nesting depth comes back to
    // 0.
    EXPECT_EQ(shell.waitCursors, 3);
    EXPECT_EQ(shell.waitDepth, 0);
}

TEST_F(EditorSearchTest, TheTypedBytesReachTheConsoleBeforeTheSearchReadsIt) {
    view.MoveToOffset(0x10);
    // Typing A then B leaves 0xAB pending at offset 0x10; the search has to write it before
    // reading, so the first write is at k0 + 0x10 and the search finds the byte there.
    ASSERT_TRUE(view.TypeHexDigit(0xA));
    ASSERT_TRUE(view.TypeHexDigit(0xB));
    view.MoveToOffset(0);
    EXPECT_EQ(SearchFromCaret(Confirmed(SearchKind::Bytes, "ab", NumberBase::Hexadecimal), editor),
              SearchOutcome::Found);
    EXPECT_EQ(view.cursor(), 0x10u);
    ASSERT_FALSE(memory.writes.empty());
    EXPECT_EQ(memory.writes.front().address, kK0 + 0x10);
}

TEST_F(EditorSearchTest, SearchAgainStaysInsideTheRegionShownNow) {
    memory.Put(kK0 + 0x40, {0x12, 0x34, 0x56});
    memory.Put(kScratchPad + 0x100, {0x12, 0x34, 0x56});
    const MemorySearchState state =
        Confirmed(SearchKind::Bytes, "12 34 56", NumberBase::Hexadecimal);
    ASSERT_EQ(SearchFromCaret(state, editor), SearchOutcome::Found);  // in k0, up to 1FFFFF

    ASSERT_TRUE(view.JumpTo(kScratchPad));
    memory.reads.clear();
    // After the jump, SearchAgain searches only the scratch pad, finding offset 0x100 and then
    // nothing, and every read stays inside its 0x400 bytes.
    EXPECT_EQ(SearchAgain(state, editor), SearchOutcome::Found);
    EXPECT_EQ(view.base(), kScratchPad);
    EXPECT_EQ(view.cursor(), 0x100u);
    EXPECT_EQ(SearchAgain(state, editor), SearchOutcome::NotFound);
    EXPECT_EQ(Boxes(), kNotFound);
    for (const auto& read : memory.reads) {
        EXPECT_GE(read.address, kScratchPad);
        EXPECT_LE(read.address + read.count, kScratchPad + 0x400);
    }
}

TEST_F(EditorSearchTest, OnlyTheStringSearchFoldsLetterCase) {
    memory.PutText(kK0 + 0x300, "aBc");
    struct Case {
        SearchKind kind;
        const char* text;
        bool caseSensitive;
        SearchOutcome outcome;
    };
    const Case kCases[] = {
        {SearchKind::String, "ABC", false, SearchOutcome::Found},
        {SearchKind::String, "ABC", true, SearchOutcome::NotFound},
        {SearchKind::String, "aBc", true, SearchOutcome::Found},
        {SearchKind::Bytes, "41 42 43", false, SearchOutcome::NotFound},
        {SearchKind::Bytes, "61 42 63", false, SearchOutcome::Found},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        view.MoveToOffset(0);
        EXPECT_EQ(SearchFromCaret(
                      Confirmed(c.kind, c.text, NumberBase::Hexadecimal, c.caseSensitive), editor),
                  c.outcome);
        EXPECT_EQ(view.cursor(), c.outcome == SearchOutcome::Found ? 0x300u : 0u);
    }
}

TEST_F(EditorSearchTest, FuzzyNumbersPutTheCaretOnTheLowestMatchedByte) {
    memory.Put(kK0 + 0x400, {0x02});
    // Decimal 300 is 0x012C, stored little-endian as 2C 01 at 0x410, and 2 sits at 0x400; the
    // caret goes to 0x400, the lowest matched byte, although 300 is listed first.
    memory.Put(kK0 + 0x410, {0x2C, 0x01});
    view.MoveToOffset(0x3F0);
    EXPECT_EQ(SearchFromCaret(Confirmed(SearchKind::Fuzzy, "300 2", NumberBase::Decimal), editor),
              SearchOutcome::Found);
    EXPECT_EQ(view.cursor(), 0x400u);
}

TEST_F(EditorSearchTest, EscapeStopsTheSearchOnceTheKeyIsUp) {
    // Escape reads as down three times and then up; the search is cancelled only once the key is
    // released, by which point two block reads have run.
    shell.escapeStates = {true, true, true, false};
    const MemorySearchState state = Confirmed(SearchKind::Bytes, "99 98", NumberBase::Hexadecimal);
    EXPECT_EQ(SearchFromCaret(state, editor), SearchOutcome::Cancelled);
    EXPECT_EQ(Boxes(), kNotFound);
    EXPECT_EQ(view.cursor(), 0u);
    EXPECT_TRUE(shell.escapeStates.empty());  // asked until it was released
    EXPECT_EQ(memory.reads.size(), 2u);       // stopped within the first blocks
}

TEST_F(EditorSearchTest, AFailedReadIsSaidByTheSourceAlone) {
    // The failing byte lies after the caret in k0; the source shows the error once, and the editor
    // adds no box of its own and leaves the caret where it was.
    memory.failAt = kK0 + 0x900;
    EXPECT_EQ(SearchFromCaret(Confirmed(SearchKind::Bytes, "99", NumberBase::Hexadecimal), editor),
              SearchOutcome::ReadFailed);
    EXPECT_EQ(memory.shownErrors, 1);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(view.cursor(), 0u);
}

TEST_F(EditorSearchTest, ListingSearchRemembersItsPatternOnlyFromTheDialog) {
    // 0x03E00008 is jr ra, placed at 0x100 and at 0x200 as little-endian words.
    memory.PutWords(kK0 + 0x100, {0x03E00008});  // jr ra
    memory.PutWords(kK0 + 0x200, {0x03E00008});
    CDisassembler disasm;
    const ListingSources sources{disasm, nullptr, {}};
    ListingSearchState state;

    // With an empty history the search reads nothing and shows nothing.
    EXPECT_EQ(FindInListing(state, ListingDirection::Down, true, editor, sources),
              SearchOutcome::NotFound);  // no pattern: nothing at all
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(memory.reads.empty());

    state.history[0] = "jr ra";
    EXPECT_EQ(FindInListing(state, ListingDirection::Down, true, editor, sources),
              SearchOutcome::Found);
    EXPECT_EQ(view.cursor(), 0x100u);
    EXPECT_EQ(ListingHistoryItems(state), std::vector<std::string>{"jr ra"});

    state.history[0] = "jr";
    EXPECT_EQ(FindInListing(state, ListingDirection::Down, false, editor, sources),
              SearchOutcome::Found);  // F3
    EXPECT_EQ(view.cursor(), 0x200u);
    EXPECT_EQ(FindInListing(state, ListingDirection::Up, false, editor, sources),
              SearchOutcome::Found);  // Shift+F3
    EXPECT_EQ(view.cursor(), 0x100u);
    // The two searches that did not come from the dialog leave the remembered items at "jr ra",
    // although history[0] now holds "jr".
    EXPECT_EQ(ListingHistoryItems(state), std::vector<std::string>{"jr ra"});
    EXPECT_TRUE(shell.boxes.empty());

    // In upper-case view "JR RA" matches, moving down from 0x100 to 0x200; the next search finds
    // nothing further, shows the box and keeps the caret.
    view.SetUpperCase(true);
    state.history[0] = "JR RA";
    EXPECT_EQ(FindInListing(state, ListingDirection::Down, false, editor, sources),
              SearchOutcome::Found);
    EXPECT_EQ(view.cursor(), 0x200u);
    EXPECT_EQ(FindInListing(state, ListingDirection::Down, false, editor, sources),
              SearchOutcome::NotFound);
    EXPECT_EQ(Boxes(), kNotFound);
    EXPECT_EQ(view.cursor(), 0x200u);
}

}  // namespace
}  // namespace tavik
