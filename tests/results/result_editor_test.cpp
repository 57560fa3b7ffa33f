// The Result/Code editor's model: its command table and update rules, loads
// and saves, and what edits of the list do to the codes on the console.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "code_card.h"
#include "link/link.h"
#include "results/result_editor.h"
#include "support/fake_shell.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using namespace rescmd;
using Words = std::vector<std::uint32_t>;

// Commands come in menu order; each row fixes the ID, menu, caption and first key name, with
// nullptr meaning no key.
TEST(ResultCommandTable, CaptionsKeysAndMenus) {
    struct Row {
        int id;
        ResultMenu menu;
        const char* caption;
        const char* key;
    };
    const Row expected[] = {
        {32783, ResultMenu::File, "&Load Result File", nullptr},
        {32780, ResultMenu::File, "&Save Result File", nullptr},
        {32869, ResultMenu::SaveAsText, "Save All", nullptr},
        {32871, ResultMenu::SaveAsText, "Save Screen", nullptr},
        {32870, ResultMenu::SaveAsText, "Save Marked", nullptr},
        {32890, ResultMenu::EmulatorCodes, "有効なｺｰﾄﾞを.chtで保存", nullptr},
        {32891, ResultMenu::EmulatorCodes, "ﾏｰｸした行を.chtで保存", nullptr},
        {32892, ResultMenu::EmulatorCodes, "有効なｺｰﾄﾞをｺｰﾄﾞ行でｺﾋﾟｰ", nullptr},
        {32893, ResultMenu::EmulatorCodes, "ﾏｰｸした行をｺｰﾄﾞ行でｺﾋﾟｰ", nullptr},
        {32894, ResultMenu::EmulatorCodes, ".chtを読み込む", nullptr},
        {32779, ResultMenu::File, "E&xit", nullptr},
        {32866, ResultMenu::Edit, "Set Value (&D)\tENTER", "Return"},
        {32865, ResultMenu::Edit, "Memory Loc&ation\tShift+ENTER", "Shift+Return"},
        {32867, ResultMenu::Edit, "Memory Editor (&V)\tG", "G"},
        {32895, ResultMenu::Edit, "Who Writes Here (&W)", nullptr},
        {32896, ResultMenu::Edit, "Who Reads Here (&R)", nullptr},
        {32873, ResultMenu::View, "&Graphic", nullptr},
        {32771, ResultMenu::Mark, "&Mark Selected\tShift+SPACE", "Shift+Space"},
        {32781, ResultMenu::Mark, "Goto &Previous\tCtrl+\x18", "Ctrl+Up"},
        {32778, ResultMenu::Mark, "Goto &Next\tCtrl+\x19", "Ctrl+Down"},
        {32810, ResultMenu::ByValues, "Mark &Bi-valued Lines", nullptr},
        {32772, ResultMenu::Mark, "Deselect All", nullptr},
        {32773, ResultMenu::Mark, "Delete Marked", nullptr},
        {32774, ResultMenu::Mark, "Delete Not Marked", nullptr},
        {32775, ResultMenu::ActivateCode, "Code &Toggle\tSPACE", "Space"},
        {32812, ResultMenu::ActivateCode, "Deactivate All  (&U)", nullptr},
    };
    // The counts must match, so an added or dropped command fails here.
    const auto commands = ResultCommands();
    ASSERT_EQ(commands.size(), std::size(expected));
    for (std::size_t k = 0; k < commands.size(); ++k) {
        SCOPED_TRACE(expected[k].caption);
        EXPECT_EQ(commands[k].id, expected[k].id);
        EXPECT_EQ(commands[k].menu, expected[k].menu);
        EXPECT_STREQ(commands[k].caption, expected[k].caption);
        if (expected[k].key == nullptr)
            EXPECT_EQ(commands[k].keys[0], nullptr);
        else
            EXPECT_STREQ(commands[k].keys[0], expected[k].key);
    }
    // Three submenus hang under File or Mark; their titles are fixed strings.
    EXPECT_EQ(ParentMenu(ResultMenu::SaveAsText), ResultMenu::File);
    EXPECT_EQ(ParentMenu(ResultMenu::EmulatorCodes), ResultMenu::File);
    EXPECT_STREQ(ResultMenuTitle(ResultMenu::EmulatorCodes), "ｴﾐｭﾚｰﾀ用ｺｰﾄﾞ");
    EXPECT_EQ(ParentMenu(ResultMenu::ByValues), ResultMenu::Mark);
    EXPECT_STREQ(ResultMenuTitle(ResultMenu::SaveAsText), "Save As Text");
    EXPECT_STREQ(ResultMenuTitle(ResultMenu::ActivateCode), "Activate Code");

    std::vector<std::pair<int, std::string>> popup;
    for (const PopupEntry& entry : ResultPopupMenu()) popup.emplace_back(entry.id, entry.caption);
    // An entry with ID 0 and an empty caption splits the popup's two groups.
    EXPECT_EQ(popup, (std::vector<std::pair<int, std::string>>{{32775, "Act"},
                                                               {32771, "Mrk"},
                                                               {32867, "Mem. Editor"},
                                                               {32895, "Who Writes"},
                                                               {32896, "Who Reads"},
                                                               {0, ""},
                                                               {32866, "Set Value "},
                                                               {32865, "Change Loc."}}));
}

TEST(ResultCommandTable, UpdateRules) {
    // Each state copies `rows` and changes one or two fields, so a case differs from `rows` only
    // there.
    ResultCommandState none;
    ResultCommandState rows;
    rows.rows = 5;
    rows.valuesPerRow = 2;
    rows.cursorCellExists = true;
    ResultCommandState someMarked = rows;
    someMarked.markedRows = 2;
    ResultCommandState allMarked = rows;
    allMarked.markedRows = 5;
    ResultCommandState threeValues = rows;
    threeValues.valuesPerRow = 3;
    ResultCommandState noValues = rows;  // a file whose rows hold no values
    noValues.valuesPerRow = 0;
    noValues.cursorCellExists = false;
    ResultCommandState markedNoValues = noValues;
    markedNoValues.markedRows = 2;
    ResultCommandState active = rows;
    active.activeCount = 1;
    active.canToggleCode = true;
    ResultCommandState graph = rows;
    graph.graphShown = true;

    struct Case {
        const char* what;
        const ResultCommandState& state;
        std::vector<int> enabled;  // every other command is disabled
    };
    // Enabled in every state, even with no list.
    const std::vector<int> always = {ID_FILE_LOAD_RESULT, ID_FILE_CHT_IMPORT, ID_FILE_EXIT};
    // Appends the always-enabled commands to a case's list.
    auto with = [&](std::vector<int> more) {
        more.insert(more.end(), always.begin(), always.end());
        return more;
    };
    const std::vector<int> withRows = {
        ID_FILE_SAVE_RESULT,     ID_FILE_SAVE_TEXT_ALL, ID_FILE_SAVE_TEXT_SCREEN,
        ID_EDIT_MEMORY_LOCATION, ID_EDIT_MEMORY_EDITOR, ID_EDIT_WHO_WRITES,
        ID_EDIT_WHO_READS,       ID_VIEW_GRAPHIC,       ID_MARK_SELECTED};
    auto plus = [](std::vector<int> a, std::initializer_list<int> b) {
        a.insert(a.end(), b);
        return a;
    };
    // Delete Not Marked drops out when every row is marked; Set Value and the marked .cht commands
    // need values; two-valued marking needs three values; the toggle, Deactivate All and the
    // active .cht commands need an active code.
    const Case cases[] = {
        {"an empty list", none, with({})},
        {"rows", rows, with(plus(withRows, {ID_EDIT_SET_VALUE}))},
        {"rows without values", noValues, with(withRows)},
        {"some marked", someMarked,
         with(plus(withRows,
                   {ID_EDIT_SET_VALUE, ID_FILE_SAVE_TEXT_MARKED, ID_MARK_PREVIOUS, ID_MARK_NEXT,
                    ID_MARK_DESELECT_ALL, ID_MARK_DELETE_MARKED, ID_MARK_DELETE_NOT_MARKED,
                    ID_FILE_CHT_EXPORT_MARKED, ID_FILE_CHT_COPY_MARKED}))},
        {"all marked", allMarked,
         with(plus(withRows, {ID_EDIT_SET_VALUE, ID_FILE_SAVE_TEXT_MARKED, ID_MARK_PREVIOUS,
                              ID_MARK_NEXT, ID_MARK_DESELECT_ALL, ID_MARK_DELETE_MARKED,
                              ID_FILE_CHT_EXPORT_MARKED, ID_FILE_CHT_COPY_MARKED}))},
        {"marked lines without values", markedNoValues,
         with(plus(withRows,
                   {ID_FILE_SAVE_TEXT_MARKED, ID_MARK_PREVIOUS, ID_MARK_NEXT, ID_MARK_DESELECT_ALL,
                    ID_MARK_DELETE_MARKED, ID_MARK_DELETE_NOT_MARKED}))},
        {"three values", threeValues,
         with(plus(withRows, {ID_EDIT_SET_VALUE, ID_MARK_TWO_VALUED}))},
        {"an active code", active,
         with(plus(withRows, {ID_EDIT_SET_VALUE, ID_CODE_TOGGLE, ID_CODE_DEACTIVATE_ALL,
                              ID_FILE_CHT_EXPORT_ACTIVE, ID_FILE_CHT_COPY_ACTIVE}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every command is checked in every case, so one enabled in an unexpected state fails too.
        for (const ResultCommand& command : ResultCommands()) {
            const bool wanted =
                std::find(c.enabled.begin(), c.enabled.end(), command.id) != c.enabled.end();
            EXPECT_EQ(ResultCommandUpdate(command.id, c.state).enabled, wanted) << command.id;
        }
    }
    // The Graphic check mark follows graphShown alone.
    EXPECT_TRUE(ResultCommandUpdate(ID_VIEW_GRAPHIC, graph).checked);
    EXPECT_FALSE(ResultCommandUpdate(ID_VIEW_GRAPHIC, rows).checked);
    EXPECT_FALSE(ResultCommandUpdate(12345, rows).enabled) << "unknown IDs are disabled";
}

// The list reference is bound after the editor is built, since the editor owns the list; members
// are initialized in this order.
struct ResultEditorTest : ::testing::Test {
    test::CodeCard card;
    ManualClock clock{0, 1};
    CLink link{card.port, clock};
    test::FakeShell shell;
    ResultEditor editor{link, shell};
    ResultList& list = editor.list();
    test::TempDir dir;

    ResultEditorTest() {
        editor.grid().SetCharCell(8, 16);
        editor.grid().SetClientSize(400, 160);
    }
    // 2-byte lines at 0x100, 0x110, ... with values row * 16 + column.
    void Fill(int rows, int values, int widthCode = 1) {
        // Example: Fill(2, 2) gives 0x100 with 0 and 1, and 0x110 with 16 and 17.
        std::vector<std::uint32_t> words;
        for (int k = 0; k < rows; ++k) {
            words.push_back(0x100 + 0x10 * static_cast<std::uint32_t>(k));
            for (int column = 0; column < values; ++column)
                words.push_back(static_cast<std::uint32_t>(16 * k + column));
        }
        list.Assign(widthCode, values, words);
    }
    void At(std::int32_t row, std::int32_t column = 0) {
        list.cursorRow = row;
        list.cursorColumn = column;
    }
    std::string WriteFile(const std::string& name, const std::vector<std::uint32_t>& words) {
        const std::string path = dir.File(name);
        std::ofstream out(path, std::ios::binary);
        for (const std::uint32_t w : words)
            for (int k = 0; k < 4; ++k) out.put(static_cast<char>(w >> (8 * k)));
        return path;
    }
};

TEST_F(ResultEditorTest, LoadingSwitchesEveryCodeOffFirst) {
    Fill(3, 2);
    At(1, 1);
    editor.ToggleCode();
    list.ToggleMark();
    card.Forget();
    // Three header words, then each row's offset and values; here the second and third words match
    // 2 rows of 2 values each.
    const std::string path = WriteFile("a.rst", {1, 2, 2, 0x2000, 7, 8, 0x2010, 9, 10});
    EXPECT_EQ(editor.Load(path), ResultFileError::None);
    ASSERT_EQ(card.writes.size(), 1u);
    // One write only, the empty table: codes are switched off before the file is read.
    EXPECT_EQ(card.LastTableWords(), Words{0}) << "the empty table goes out before the read";
    EXPECT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.CountMarked(), 0);
    EXPECT_EQ(editor.codes().ActiveCount(), 0);
    EXPECT_EQ(list.cursorRow, 0);
    EXPECT_EQ(list.cursorColumn, 0);
    // One wait cursor was shown and every one taken back.
    EXPECT_EQ(shell.waitCursors, 1);
    EXPECT_EQ(shell.waitDepth, 0);

    // A missing or damaged file leaves the list empty, and says nothing itself.
    const std::string bad = WriteFile("bad.rst", {3, 1, 1, 0x10, 1});
    EXPECT_EQ(editor.Load(bad), ResultFileError::BadHeader);
    EXPECT_TRUE(list.Empty());
    // Refilled so the failed load below must clear a non-empty list.
    Fill(2, 1);
    EXPECT_EQ(editor.Load(dir.File("missing.rst")), ResultFileError::CannotOpen);
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ResultEditorTest, SavingAndLoadingKeepsTheRowsButNotMarksOrCodes) {
    Fill(3, 2, 2);
    At(2, 1);
    // In a 4-byte list the whole 32-bit value is stored.
    editor.SetCursorValue(0xCAFEF00D);
    editor.ToggleCode();
    list.ToggleMark();
    const std::string path = dir.File("kept.rst");
    ASSERT_EQ(editor.Save(path), ResultFileError::None);
    const std::vector<std::string> before = {list.TextLine(0), list.TextLine(1), list.TextLine(2)};

    ASSERT_EQ(editor.Load(path), ResultFileError::None);
    EXPECT_EQ(list.WidthCode(), 2);
    EXPECT_EQ((std::vector<std::string>{list.TextLine(0), list.TextLine(1), list.TextLine(2)}),
              before);
    // The address column shows the offset 0x120 plus 0x80000000.
    EXPECT_EQ(list.TextLine(2), "80000120 00000020 CAFEF00D");
    EXPECT_EQ(list.CountMarked(), 0);
    EXPECT_EQ(list.CountActive(), 0);

    // An empty list writes no file.
    list.Clear();
    // Reports success though no file appears.
    EXPECT_EQ(editor.Save(dir.File("none.rst")), ResultFileError::None);
    EXPECT_FALSE(std::ifstream(dir.File("none.rst")).good());
}

TEST_F(ResultEditorTest, DeletingAnActiveLineResendsTheTableWithoutIt) {
    Fill(4, 1);
    At(1);
    editor.ToggleCode();
    At(3);
    editor.ToggleCode();
    // Rows 1 and 3 sit at 0x110 and 0x130 with values 0x10 and 0x30.
    EXPECT_EQ(card.LastTableWords(), (Words{0x80000110, 0x10, 0x80000130, 0x30, 0}));

    At(1);
    editor.DeleteCursorRow();
    EXPECT_EQ(card.LastTableWords(), (Words{0x80000130, 0x30, 0}));
    EXPECT_EQ(editor.codes().ActiveCount(), 1);
    // Rows after the deleted one move up: row 1 now holds the line at 0x120.
    EXPECT_EQ(list.Offset(1), 0x120u);

    // Delete Marked: the marked active line stops too.
    At(2);  // the active line at 0x130
    list.ToggleMark();
    // The answer applies to the confirmation DeleteRows asks for.
    shell.answer(MessageAnswer::Ok);
    EXPECT_TRUE(editor.DeleteRows(true));
    EXPECT_EQ(card.LastTableWords(), Words{0});
    // Deleting the one marked line of three leaves two.
    EXPECT_EQ(list.RowCount(), 2);
}

TEST_F(ResultEditorTest, InsertingCopiesALineWithoutItsCode) {
    Fill(2, 1);
    At(1);
    editor.ToggleCode();
    card.Forget();
    // The copy goes below the cursor line, inactive; the cursor stays and no table is sent.
    editor.InsertAtCursor();
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.ActiveColumn(1), 0);
    EXPECT_EQ(list.ActiveColumn(2), -1);
    EXPECT_EQ(list.Offset(2), 0x110u);
    EXPECT_EQ(list.cursorRow, 1);
    EXPECT_TRUE(card.commands.empty()) << "the table has not changed";
}

TEST_F(ResultEditorTest, AnEmptyListTakesOneLineFromInsert) {
    // An empty list of 2-byte lines with three values each.
    list.Assign(1, 3, {});
    editor.DeleteCursorRow();
    EXPECT_TRUE(card.commands.empty()) << "nothing to delete";
    editor.InsertAtCursor();
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(LineText(list, 0), " 80000000  0000    ");
}

TEST_F(ResultEditorTest, ANewValueOfTheActiveCellGoesToTheConsole) {
    Fill(2, 2);
    At(0, 1);
    editor.ToggleCode();
    card.Forget();

    At(0, 0);  // not the active cell: stored, nothing sent
    // Not the active cell, so only the low 16 bits are stored and nothing is sent.
    editor.SetCursorValue(0x12345);
    EXPECT_EQ(list.Value(0, 0), 0x2345u);
    EXPECT_TRUE(card.commands.empty());

    At(0, 1);
    // The active cell: 0xFFFF0042 keeps its low 16 bits, 0x42, and the table is resent with it.
    editor.SetCursorValue(0xFFFF0042);
    EXPECT_EQ(list.Value(0, 1), 0x0042u);
    EXPECT_EQ(card.LastTableWords(), (Words{0x80000100, 0x42, 0}));
    EXPECT_EQ(editor.CursorValue(), 0x42u);
}

TEST_F(ResultEditorTest, ANewLocationSwitchesTheCodeOffFirst) {
    Fill(2, 1);
    At(1);
    editor.ToggleCode();
    list.ToggleMark();
    card.Forget();

    // 0x80000111 falls in the half word of row 1's 0x110, so the line is left as it was.
    EXPECT_FALSE(editor.SetCursorLocation(0x80000111)) << "the same half word: nothing changes";
    EXPECT_TRUE(card.commands.empty());
    EXPECT_EQ(list.ActiveColumn(1), 0);

    // The odd address is stored rounded down to 0x80001234, with the 0x80000000 kept in the
    // offset.
    EXPECT_TRUE(editor.SetCursorLocation(0x80001235));
    EXPECT_EQ(card.LastTableWords(), Words{0}) << "the old cell is released";
    EXPECT_EQ(list.ActiveColumn(1), -1);
    EXPECT_TRUE(list.Marked(1));
    EXPECT_EQ(list.Offset(1), 0x80001234u);
    EXPECT_EQ(editor.CursorAddress(), 0x80001234u);

    // An inactive line moves without a word to the console.
    card.Forget();
    EXPECT_TRUE(editor.SetCursorLocation(0x80002000));
    EXPECT_TRUE(card.commands.empty());
}

TEST_F(ResultEditorTest, ConfirmationsAskAndCancelLeavesEverythingAlone) {
    struct Case {
        const char* question;
        // A member pointer lets both confirmations run through the same checks.
        bool (ResultEditor::*command)();
    };
    const Case cases[] = {
        {"Deselect All Marked ?", &ResultEditor::DeselectAll},
        {"Deactivate All codes?", &ResultEditor::DeactivateAllCodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        Fill(3, 1);
        At(0);
        list.ToggleMark();
        editor.ToggleCode();
        card.Forget();
        shell.boxes.clear();
        // Cancel: the command returns false, nothing reaches the card, and marks and codes stay;
        // Ok then runs it.
        shell.answer(MessageAnswer::Cancel);
        EXPECT_FALSE((editor.*c.command)());
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0].text, c.question);
        EXPECT_EQ(shell.boxes[0].title, "Tavik");
        EXPECT_EQ(shell.boxes[0].buttons, MessageButtons::OkCancel);
        EXPECT_TRUE(card.commands.empty());
        EXPECT_EQ(list.CountMarked(), 1);
        EXPECT_EQ(list.CountActive(), 1);
        shell.answer(MessageAnswer::Ok);
        EXPECT_TRUE((editor.*c.command)());
    }
    // The last command run was Deactivate All, which sent the empty table.
    EXPECT_EQ(card.LastTableWords(), Words{0});
    EXPECT_EQ(list.CountMarked(), 1) << "Deactivate All keeps the marks";

    struct Delete {
        bool marked;
        const char* question;
        std::int32_t rowsLeft;
    };
    for (const Delete d : {Delete{true, "Really Erase Marked Lines ?", 2},
                           Delete{false, "Want Erase Not Marked Lines ?", 1}}) {
        SCOPED_TRACE(d.question);
        Fill(3, 1);
        At(0);
        list.ToggleMark();
        shell.boxes.clear();
        shell.answer(MessageAnswer::Cancel);
        EXPECT_FALSE(editor.DeleteRows(d.marked));
        EXPECT_EQ(list.RowCount(), 3);
        shell.answer(MessageAnswer::Ok);
        EXPECT_TRUE(editor.DeleteRows(d.marked));
        EXPECT_EQ(list.RowCount(), d.rowsLeft);
        // Two boxes, from the cancelled and the confirmed attempt; the second text is checked.
        ASSERT_EQ(shell.boxes.size(), 2u);
        EXPECT_EQ(shell.boxes[1].text, d.question);
    }
}

TEST_F(ResultEditorTest, RowsWithoutValuesHaveNoCellToReadOrWrite) {
    // Header words 1, 2, 0 give two rows with no values at 0x300 and 0x304.
    const std::string path = WriteFile("bare.rst", {1, 2, 0, 0x300, 0x304});
    ASSERT_EQ(editor.Load(path), ResultFileError::None);
    card.Forget();
    const ResultCommandState state = editor.CommandState(false);
    EXPECT_EQ(state.rows, 2);
    EXPECT_FALSE(state.cursorCellExists);
    EXPECT_FALSE(editor.Enabled(ID_EDIT_SET_VALUE, false));
    EXPECT_FALSE(editor.Enabled(ID_CODE_TOGGLE, false));
    EXPECT_TRUE(editor.Enabled(ID_EDIT_MEMORY_LOCATION, false));

    EXPECT_EQ(editor.ToggleCode(), ToggleOutcome::Nothing);
    // With no cell the value reads as 0, and a new value is dropped without a box or a send.
    EXPECT_EQ(editor.CursorValue(), 0u);
    editor.SetCursorValue(5);
    EXPECT_TRUE(editor.CursorLineValues().empty());
    EXPECT_TRUE(card.commands.empty());
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(list.TextLine(1), "80000304");
}

// Why Code Toggle leaves a cell alone, said only where the line itself can
// be no code: a 1-byte list and a full table have messages of their own.
TEST_F(ResultEditorTest, CodeRefusalSaysWhyALineCanBeNoCode) {
    struct Case {
        int widthCode;
        std::uint32_t offset;
        std::string why;
    };
    // Even offsets inside main RAM are fine, a 4-byte line needs both halves there; 0x1FFFFE suits
    // a 2-byte line but not a 4-byte one, and width code 0 lists get no reason here.
    const Case cases[] = {
        {1, 0x11048, ""},
        {2, 0x11042, ""},  // two half words, each on an even address
        {1, 0x1FFFFE, ""},
        {1, 0x11049, "The line of 80011049 is not on a 2-byte boundary: no code writes it"},
        {2, 0x1FFFFE,
         "The line of 801FFFFE lies outside main RAM (80000000-801FFFFF): no code writes it"},
        {0, 0x11049, ""},
        {0, 0x7FFFFFFF, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        list.Assign(c.widthCode, 1, {c.offset, 5});
        At(0);
        EXPECT_EQ(editor.CodeRefusal(), c.why);
        // The toggle refuses exactly when a reason is given.
        EXPECT_EQ(editor.ToggleCode() == ToggleOutcome::Nothing, !c.why.empty());
    }
    // A line with no values has no cell, so there is no reason to give.
    list.Assign(1, 0, {0x11049});
    At(0);
    EXPECT_EQ(editor.CodeRefusal(), "") << "no cell, nothing to toggle";
}

TEST_F(ResultEditorTest, GotoMarkedLines) {
    Fill(50, 1);
    // Rows 3 and 40 are marked.
    for (std::int32_t row : {3, 40}) {
        At(row);
        list.ToggleMark();
    }
    At(10);
    // Forward from row 10 the next mark is 40; none follows, so the next call fails; backward from
    // 40 reaches 3.
    EXPECT_TRUE(editor.GotoMarked(true));
    EXPECT_EQ(list.cursorRow, 40);
    EXPECT_EQ(list.topRow, 40 - 5) << "brought back at half the former distance from the top";
    EXPECT_FALSE(editor.GotoMarked(true));
    EXPECT_TRUE(editor.GotoMarked(false));
    EXPECT_EQ(list.cursorRow, 3);
}

}  // namespace
}  // namespace tavik
