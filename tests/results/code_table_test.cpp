// Code activation through the link: the table's words as the cartridge gets
// them, the limits and their messages, and the hold rule of the memory editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_card.h"
#include "link/link.h"
#include "results/code_table.h"
#include "support/fake_shell.h"

namespace tavik {
namespace {

using Words = std::vector<std::uint32_t>;
// Short names so the expected command sequences below stay readable.
constexpr std::uint8_t kStatus = test::CodeCard::kQueryStatus;
constexpr std::uint8_t kWrite = test::CodeCard::kWriteMemory;
constexpr std::uint8_t kResume = test::CodeCard::kResume;

// Members are built in declaration order: the link needs the card's port and the clock, and the
// activation needs the list, link and shell, so this order must stay.
struct CodeTableTest : ::testing::Test {
    test::CodeCard card;
    ManualClock clock{0, 1};
    CLink link{card.port, clock};
    test::FakeShell shell;
    ResultList list;
    CodeActivation codes{list, link, shell};
    bool held = false;

    CodeTableTest() {
        // The lambda reads `held` at each call, so a test can change it between toggles.
        codes.consoleHeld = [this] { return held; };
    }

    // `rows` lines at offsets 0x1000, 0x1010, ... with the given values.
    void Fill(int widthCode, const std::vector<std::vector<std::uint32_t>>& rows) {
        // Example: rows {{1, 2}, {3, 4}} give 0x1000, 1, 2, 0x1010, 3, 4 with two values per line,
        // taken from the first row; rows of other lengths would misalign the words.
        std::vector<std::uint32_t> words;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            words.push_back(0x1000 + 0x10 * static_cast<std::uint32_t>(k));
            words.insert(words.end(), rows[k].begin(), rows[k].end());
        }
        list.Assign(widthCode, static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size()), words);
    }
    // `count` identical lines, each holding the single value `value`.
    void FillRows(int widthCode, int count, std::uint32_t value) {
        Fill(widthCode,
             std::vector<std::vector<std::uint32_t>>(static_cast<std::size_t>(count), {value}));
    }
    // Toggling acts on the cursor cell, so the cursor is placed first.
    ToggleOutcome Toggle(std::int32_t row, std::int32_t column = 0) {
        list.cursorRow = row;
        list.cursorColumn = column;
        return codes.ToggleCode();
    }
    // Also checks that every box carries the title "Tavik"; texts come back in the order they were
    // shown.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : shell.boxes) {
            EXPECT_EQ(box.title, "Tavik");
            texts.push_back(box.text);
        }
        return texts;
    }
};

TEST_F(CodeTableTest, TheTableReachesTheConsoleWordForWord) {
    struct Case {
        const char* what;
        int widthCode;
        std::vector<std::vector<std::uint32_t>> rows;
        std::vector<std::pair<int, int>> toggles;  // row, column
        Words table;
    };
    // Each active entry is an address word with 0x80000000 added and a value, in list order, ended
    // by 0. The second case turns on row 2 column 0 (value 5 at 0x1020) and then row 0 column 1
    // (value 2 at 0x1000), yet row 0 still comes first.
    const Case cases[] = {
        {"a 2-byte line", 1, {{0x0003, 0x1234}}, {{0, 1}}, {0x80001000, 0x1234, 0}},
        {"2-byte lines in list order, each with its own column",
         1,
         {{1, 2}, {3, 4}, {5, 6}},
         {{2, 0}, {0, 1}},
         {0x80001000, 2, 0x80001020, 5, 0}},
        {"a 4-byte line is split in two half words",
         2,
         {{0x12345678}},
         {{0, 0}},
         {0x80001000, 0x00005678, 0x80001002, 0x00001234, 0}},
        {"toggling the active cell again leaves the end marker alone",
         1,
         {{7}},
         {{0, 0}, {0, 0}},
         {0}},
        {"another cell of an active line moves the code",
         1,
         {{7, 8}},
         {{0, 0}, {0, 1}},
         {0x80001000, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears earlier cases' writes so writes.back() belongs to this case.
        card.Forget();
        Fill(c.widthCode, c.rows);
        for (const auto& [row, column] : c.toggles) Toggle(row, column);
        ASSERT_FALSE(card.writes.empty());
        // Every table goes to the same address, and the byte count is 4 per word including the end
        // marker.
        EXPECT_EQ(card.writes.back().address, 0x80000A00u);
        EXPECT_EQ(card.writes.back().count, 4 * c.table.size());
        EXPECT_EQ(card.LastTableWords(), c.table);
        EXPECT_TRUE(shell.boxes.empty());
    }
}

// Part of the example: the value 0x12345678 of a 4-byte line at offset 0x1000
// as the bytes of console memory.
TEST_F(CodeTableTest, TheFourByteExampleAsConsoleBytes) {
    Fill(2, {{0x12345678}});
    Toggle(0);
    ASSERT_EQ(card.writes.size(), 1u);
    // Trace: 0x80001000 as little-endian bytes is 00 10 00 80, value 0x5678 is 78 56 00 00, the
    // second half at 0x80001002 is 02 10 00 80 with 34 12 00 00, and four zero bytes end the
    // table: 20 bytes.
    EXPECT_EQ(
        card.writes[0].data,
        (std::vector<std::uint8_t>{0x00, 0x10, 0x00, 0x80, 0x78, 0x56, 0x00, 0x00, 0x02, 0x10,
                                   0x00, 0x80, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(codes.ActiveCount(), 1);
    EXPECT_EQ(list.ActiveColumn(0), 0);
}

TEST_F(CodeTableTest, TheLimitsRefuseOneMoreWithTheTableUnchanged) {
    struct Case {
        int widthCode;
        int limit;
        std::size_t fullTableWords;
    };
    // A 4-byte line takes two entries, so 40 two-byte or 20 four-byte lines both make 40 entries:
    // 80 words plus the end marker give 81.
    for (const Case c : {Case{1, 40, 81}, Case{2, 20, 81}}) {
        SCOPED_TRACE(c.widthCode);
        shell.boxes.clear();
        card.Forget();
        // Two spare lines: one to be refused, one to activate once a slot is freed.
        FillRows(c.widthCode, c.limit + 2, 0x0102);
        for (int row = 0; row < c.limit; ++row)
            ASSERT_EQ(Toggle(row), ToggleOutcome::Activated) << row;
        const Words full = card.LastTableWords();
        ASSERT_EQ(full.size(), c.fullTableWords) << "40 entries and the end marker";
        // Kept to show the refused toggle sends nothing.
        const std::size_t writes = card.writes.size();

        EXPECT_EQ(Toggle(c.limit), ToggleOutcome::Full);
        EXPECT_EQ(Messages(), std::vector<std::string>{"これ以上はﾃｽﾄ出来ません"});
        EXPECT_EQ(card.writes.size(), writes) << "nothing is sent";
        EXPECT_EQ(list.ActiveColumn(c.limit), -1);
        EXPECT_EQ(codes.ActiveCount(), c.limit);
        EXPECT_FALSE(codes.CanToggle());

        // An active line can still be switched off, and then another goes on.
        EXPECT_EQ(Toggle(0), ToggleOutcome::Deactivated);
        EXPECT_EQ(Toggle(c.limit + 1), ToggleOutcome::Activated);
        EXPECT_EQ(card.LastTableWords().size(), c.fullTableWords);
    }
}

TEST_F(CodeTableTest, OneByteListsCannotBeActivated) {
    // Width code 0 lists: the toggle is refused with a message before any command reaches the
    // card.
    FillRows(0, 2, 3);
    EXPECT_FALSE(codes.CanToggle());
    EXPECT_EQ(Toggle(0), ToggleOutcome::OneByteList);
    EXPECT_EQ(Messages(), std::vector<std::string>{"１ﾊﾞｲﾄﾃﾞｰﾀはﾃｽﾄで出来ません"});
    EXPECT_TRUE(card.commands.empty());
    EXPECT_EQ(codes.ActiveCount(), 0);
    EXPECT_EQ(ActivationLimit(0), 0);
}

// A line a result file put on an odd offset, or past main RAM, is no code:
// it cannot be activated, and one marked active in the list is left out of
// the table rather than written to an odd or wrapped address.
TEST_F(CodeTableTest, LinesNoCodeCanWriteStayOutOfTheTable) {
    struct Case {
        int widthCode;
        std::uint32_t offset;
    };
    // 0x11049 and 0x1FFFFF are odd; 0x7FFFFFFE lies past main RAM; a 4-byte line at 0x1FFFFE would
    // put its second half at 0x200000, one past 0x1FFFFF.
    const Case cases[] = {{1, 0x11049}, {1, 0x1FFFFF}, {2, 0x7FFFFFFE}, {2, 0x1FFFFE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The tested line and one good 2-byte line at 0x2000 with value 6, one value each.
        list.Assign(c.widthCode, 1, {c.offset, 5, 0x2000, 6});
        list.cursorRow = 0;
        list.cursorColumn = 0;
        EXPECT_FALSE(codes.CanToggle());
        EXPECT_EQ(Toggle(0), ToggleOutcome::Nothing);
        // Marks both lines active directly, without the toggle's checks.
        list.SetActiveColumn(0, 0);
        list.SetActiveColumn(1, 0);
        // Built without sending, so only the table's contents are checked.
        const CodeTable table = BuildCodeTable(list);
        EXPECT_EQ(table.linesTaken, 1);
        EXPECT_EQ(table.words.front(), 0x80002000u) << "only the line at an even offset";
        EXPECT_EQ(table.words.back(), 0u);
    }
    EXPECT_TRUE(shell.boxes.empty());
}

// The table is bounded by the entries it holds, whatever the lines say.
TEST_F(CodeTableTest, NoMoreThanFortyEntriesAreEverWritten) {
    // 25 four-byte lines all marked active; only the first 20 fit in 40 entries.
    FillRows(2, 25, 0xAABBCCDD);
    for (std::int32_t row = 0; row < 25; ++row) list.SetActiveColumn(row, 0);
    const CodeTable table = BuildCodeTable(list);
    EXPECT_EQ(table.linesTaken, 20);
    // 20 lines times two entries times two words is 80, plus the end marker.
    EXPECT_EQ(table.words.size(), 81u);
    EXPECT_EQ(table.words.back(), 0u);

    ASSERT_TRUE(codes.SendCodeList());
    // 81 words times 4 bytes is 324.
    EXPECT_EQ(card.writes.back().count, 324u) << "320 bytes and the end marker";
    EXPECT_EQ(codes.ActiveCount(), 20) << "lines left out of the table do not show as active";
    // Rows past the limit are shown inactive after the send.
    EXPECT_EQ(list.ActiveColumn(19), 0);
    EXPECT_EQ(list.ActiveColumn(20), -1);
}

TEST_F(CodeTableTest, DeactivatingAllLeavesTheEndMarkerAloneAndKeepsTheMarks) {
    Fill(1, {{1}, {2}, {3}});
    Toggle(0);
    Toggle(2);
    list.cursorRow = 2;
    // Marks row 2, an active line, to show deactivation keeps marks.
    list.ToggleMark();
    codes.DeactivateAll();
    // Only the end marker remains: one word, 4 bytes.
    EXPECT_EQ(card.LastTableWords(), Words{0});
    EXPECT_EQ(card.writes.back().count, 4u);
    EXPECT_EQ(codes.ActiveCount(), 0);
    EXPECT_TRUE(list.Marked(2));
    EXPECT_TRUE(codes.ConsoleTableEmpty());
}

TEST_F(CodeTableTest, TheHoldRuleDecidesAboutResume) {
    struct Case {
        const char* what;
        bool held;
        std::vector<std::uint8_t> commands;
    };
    // Without the hold a Resume follows the status query and the write; while held none is sent.
    const Case cases[] = {
        {"the game runs on", false, {kStatus, kResume, kWrite, kResume}},
        {"the memory editor holds the console", true, {kStatus, kWrite}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card.Forget();
        held = c.held;
        Fill(1, {{5}});
        Toggle(0);
        EXPECT_EQ(card.commands, c.commands);
    }
}

TEST_F(CodeTableTest, AConsoleThatCannotTakeTheTableGetsNothingAndNobodyIsTold) {
    struct Case {
        const char* what;
        bool silent;
        std::uint32_t status;
        std::vector<std::uint8_t> commands;
    };
    const Case cases[] = {
        {"no answer", true, 2, {}},
        {"no game (0)", false, 0, {kStatus, kResume}},
        {"no game (1)", false, 1, {kStatus, kResume}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        card.Forget();
        card.silent = c.silent;
        card.status = c.status;
        Fill(1, {{5}, {6}});
        EXPECT_EQ(Toggle(0), ToggleOutcome::Activated);
        EXPECT_EQ(card.commands, c.commands);
        EXPECT_TRUE(card.writes.empty());
        EXPECT_TRUE(shell.boxes.empty());
        // Nothing was written, yet the line stays active in the list.
        EXPECT_EQ(list.ActiveColumn(0), 0) << "the line keeps its state";

        // Once the console answers, the next send carries the whole table.
        card.silent = false;
        card.status = 2;
        Toggle(1);
        // The later send carries row 0 as well as row 1.
        EXPECT_EQ(card.LastTableWords(), (Words{0x80001000, 5, 0x80001010, 6, 0}));
        // Leaves no active line for the next case.
        codes.DeactivateAll();
    }
}

}  // namespace
}  // namespace tavik
