/*
 * Describes every Result/Code editor command as data: its menu, item text, accelerators and an
 * update rule that decides from a ResultCommandState whether the item is enabled. It also holds
 * the popup menu, the plain keys the window handles itself, menu titles and the submenu-to-menu
 * mapping. Callers gather a state snapshot first and then ask ResultCommandUpdate for an ID;
 * FindResultCommand and the update use the generic table helpers on the same kCommands array. All
 * tables are constexpr arrays returned as spans.
 */
#include "results/result_commands.h"

namespace tavik {

namespace {

using namespace rescmd;
using State = ResultCommandState;
using Status = CommandStatus;
// Commands using Always stay enabled whatever the state, even with an empty list.
constexpr auto Always = AlwaysEnabled<State>;

// The second CommandStatus field is always false for rules built on this; only Graph sets it.
constexpr Status Enabled(bool on) {
    return {on, false};
}

// Each rule gets the whole snapshot and looks only at the fields it needs.
constexpr Status HasRows(const State& s) {
    return Enabled(s.rows > 0);
}
constexpr Status HasCell(const State& s) {
    return Enabled(s.rows > 0 && s.cursorCellExists);
}
constexpr Status HasMarks(const State& s) {
    return Enabled(s.markedRows > 0);
}
// Deleting the unmarked lines needs some marked and some unmarked: with 10 rows, 0 or 10 marked
// disables it, 3 marked enables it.
constexpr Status SomeNotMarked(const State& s) {
    return Enabled(s.markedRows > 0 && s.markedRows != s.rows);
}
// Needs at least three values per row: a list with 2 values per row disables Mark Bi-valued Lines,
// and one with 3 enables it.
constexpr Status ThreeValues(const State& s) {
    return Enabled(s.rows > 0 && s.valuesPerRow > 2);
}
// Enabled whenever there are rows; the second field is set from graphShown, unlike every other
// rule.
constexpr Status Graph(const State& s) {
    return {s.rows > 0, s.graphShown};
}
constexpr Status CanToggle(const State& s) {
    return Enabled(s.canToggleCode);
}
constexpr Status CodesActive(const State& s) {
    return Enabled(s.activeCount != 0);
}
// The marked lines' values come from the cursor's column.
constexpr Status MarksAndCell(const State& s) {
    return Enabled(s.markedRows > 0 && s.cursorCellExists);
}

// Rows are in menu order; each row's menu field picks the menu or submenu the item goes into. Menu
// text after a tab shows the key, while the string lists are the accelerators actually bound;
// "Return" and "Enter" are the main and keypad keys.
constexpr ResultCommand kCommands[] = {
    {ID_FILE_LOAD_RESULT, ResultMenu::File, "&Load Result File", {}, Always},
    {ID_FILE_SAVE_RESULT, ResultMenu::File, "&Save Result File", {}, HasRows},
    {ID_FILE_SAVE_TEXT_ALL, ResultMenu::SaveAsText, "Save All", {}, HasRows},
    {ID_FILE_SAVE_TEXT_SCREEN, ResultMenu::SaveAsText, "Save Screen", {}, HasRows},
    {ID_FILE_SAVE_TEXT_MARKED, ResultMenu::SaveAsText, "Save Marked", {}, HasMarks},
    {ID_FILE_CHT_EXPORT_ACTIVE,
     ResultMenu::EmulatorCodes,
     "有効なｺｰﾄﾞを.chtで保存",
     {},
     CodesActive},
    {ID_FILE_CHT_EXPORT_MARKED,
     ResultMenu::EmulatorCodes,
     "ﾏｰｸした行を.chtで保存",
     {},
     MarksAndCell},
    {ID_FILE_CHT_COPY_ACTIVE,
     ResultMenu::EmulatorCodes,
     "有効なｺｰﾄﾞをｺｰﾄﾞ行でｺﾋﾟｰ",
     {},
     CodesActive},
    {ID_FILE_CHT_COPY_MARKED,
     ResultMenu::EmulatorCodes,
     "ﾏｰｸした行をｺｰﾄﾞ行でｺﾋﾟｰ",
     {},
     MarksAndCell},
    {ID_FILE_CHT_IMPORT, ResultMenu::EmulatorCodes, ".chtを読み込む", {}, Always},
    {ID_FILE_EXIT, ResultMenu::File, "E&xit", {}, Always},
    {ID_EDIT_SET_VALUE, ResultMenu::Edit, "Set Value (&D)\tENTER", {"Return", "Enter"}, HasCell},
    {ID_EDIT_MEMORY_LOCATION,
     ResultMenu::Edit,
     "Memory Loc&ation\tShift+ENTER",
     {"Shift+Return", "Shift+Enter"},
     HasRows},
    {ID_EDIT_MEMORY_EDITOR, ResultMenu::Edit, "Memory Editor (&V)\tG", {"G"}, HasRows},
    {ID_EDIT_WHO_WRITES, ResultMenu::Edit, "Who Writes Here (&W)", {}, HasRows},
    {ID_EDIT_WHO_READS, ResultMenu::Edit, "Who Reads Here (&R)", {}, HasRows},
    {ID_VIEW_GRAPHIC, ResultMenu::View, "&Graphic", {}, Graph},
    {ID_MARK_SELECTED, ResultMenu::Mark, "&Mark Selected\tShift+SPACE", {"Shift+Space"}, HasRows},
    {ID_MARK_PREVIOUS, ResultMenu::Mark, "Goto &Previous\tCtrl+\x18", {"Ctrl+Up"}, HasMarks},
    {ID_MARK_NEXT, ResultMenu::Mark, "Goto &Next\tCtrl+\x19", {"Ctrl+Down"}, HasMarks},
    {ID_MARK_TWO_VALUED, ResultMenu::ByValues, "Mark &Bi-valued Lines", {}, ThreeValues},
    {ID_MARK_DESELECT_ALL, ResultMenu::Mark, "Deselect All", {}, HasMarks},
    {ID_MARK_DELETE_MARKED, ResultMenu::Mark, "Delete Marked", {}, HasMarks},
    {ID_MARK_DELETE_NOT_MARKED, ResultMenu::Mark, "Delete Not Marked", {}, SomeNotMarked},
    {ID_CODE_TOGGLE, ResultMenu::ActivateCode, "Code &Toggle\tSPACE", {"Space"}, CanToggle},
    {ID_CODE_DEACTIVATE_ALL, ResultMenu::ActivateCode, "Deactivate All  (&U)", {}, CodesActive},
};

constexpr auto kCommand = PopupEntryKind::Command;
// Popup entries name command IDs only, so their enabled state comes from the same rules as the
// menu items.
constexpr PopupEntry kPopup[] = {
    {0, kCommand, ID_CODE_TOGGLE, "Act"},
    {0, kCommand, ID_MARK_SELECTED, "Mrk"},
    {0, kCommand, ID_EDIT_MEMORY_EDITOR, "Mem. Editor"},
    {0, kCommand, ID_EDIT_WHO_WRITES, "Who Writes"},
    {0, kCommand, ID_EDIT_WHO_READS, "Who Reads"},
    {0, PopupEntryKind::Separator, 0, ""},
    {0, kCommand, ID_EDIT_SET_VALUE, "Set Value "},
    {0, kCommand, ID_EDIT_MEMORY_LOCATION, "Change Loc."},
};

using K = ResultKeyAction;
// Each key maps to a ResultKeyAction, not a command ID, so it has no update rule here.
constexpr ResultKey kKeys[] = {
    {"Esc", K::Close}, {"PgUp", K::PageUp}, {"PgDown", K::PageDown}, {"End", K::End},
    {"Home", K::Home}, {"Left", K::Left},   {"Right", K::Right},     {"Up", K::Up},
    {"Down", K::Down}, {"Ins", K::Insert},  {"Del", K::Delete},
};

}  // namespace

// The switch names every enumerator and returns from each case.
const char* ResultMenuTitle(ResultMenu menu) {
    switch (menu) {
        case ResultMenu::File:
            return "File";
        case ResultMenu::SaveAsText:
            return "Save As Text";
        case ResultMenu::EmulatorCodes:
            return "ｴﾐｭﾚｰﾀ用ｺｰﾄﾞ";
        case ResultMenu::Edit:
            return "Edit";
        case ResultMenu::View:
            return "View";
        case ResultMenu::Mark:
            return "Mark";
        case ResultMenu::ByValues:
            return "&Select by Values";
        case ResultMenu::ActivateCode:
            return "Activate Code";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// Example: ByValues gives Mark and EmulatorCodes gives File, while Edit, a top-level menu, gives
// Edit itself.
ResultMenu ParentMenu(ResultMenu menu) {
    switch (menu) {
        case ResultMenu::SaveAsText:
        case ResultMenu::EmulatorCodes:
            return ResultMenu::File;
        case ResultMenu::ByValues:
            return ResultMenu::Mark;
        default:
            return menu;
    }
}

std::span<const ResultCommand> ResultCommands() {
    return kCommands;
}

const ResultCommand* FindResultCommand(int id) {
    return FindCommand(ResultCommands(), id);
}

// The rule is looked up by ID in the same table the menus are built from, so a menu item and its
// accelerator are enabled by the same rule.
CommandStatus ResultCommandUpdate(int id, const ResultCommandState& state) {
    return CommandUpdate(ResultCommands(), id, state);
}

std::span<const PopupEntry> ResultPopupMenu() {
    return kPopup;
}

std::span<const ResultKey> ResultKeys() {
    return kKeys;
}

}  // namespace tavik
