#pragma once

#include <cstdint>
#include <span>

#include "commands/command_table.h"
#include "commands/popup_entry.h"

namespace tavik {

// Command IDs of the Result/Code editor's menu (resource 143).
namespace rescmd {
inline constexpr int ID_MARK_SELECTED = 32771;
inline constexpr int ID_MARK_DESELECT_ALL = 32772;
inline constexpr int ID_MARK_DELETE_MARKED = 32773;
inline constexpr int ID_MARK_DELETE_NOT_MARKED = 32774;
inline constexpr int ID_CODE_TOGGLE = 32775;
inline constexpr int ID_MARK_NEXT = 32778;
inline constexpr int ID_FILE_EXIT = 32779;
inline constexpr int ID_FILE_SAVE_RESULT = 32780;
inline constexpr int ID_MARK_PREVIOUS = 32781;
inline constexpr int ID_FILE_LOAD_RESULT = 32783;
inline constexpr int ID_MARK_TWO_VALUED = 32810;
inline constexpr int ID_CODE_DEACTIVATE_ALL = 32812;
inline constexpr int ID_EDIT_MEMORY_LOCATION = 32865;
inline constexpr int ID_EDIT_SET_VALUE = 32866;
inline constexpr int ID_EDIT_MEMORY_EDITOR = 32867;
inline constexpr int ID_EDIT_WHO_WRITES = 32895;
inline constexpr int ID_EDIT_WHO_READS = 32896;
inline constexpr int ID_FILE_SAVE_TEXT_ALL = 32869;
inline constexpr int ID_FILE_SAVE_TEXT_MARKED = 32870;
inline constexpr int ID_FILE_SAVE_TEXT_SCREEN = 32871;
inline constexpr int ID_VIEW_GRAPHIC = 32873;
// Codes for emulators (".cht" and code lines).
inline constexpr int ID_FILE_CHT_EXPORT_ACTIVE = 32890;
inline constexpr int ID_FILE_CHT_EXPORT_MARKED = 32891;
inline constexpr int ID_FILE_CHT_COPY_ACTIVE = 32892;
inline constexpr int ID_FILE_CHT_COPY_MARKED = 32893;
inline constexpr int ID_FILE_CHT_IMPORT = 32894;
}  // namespace rescmd

inline constexpr const char* kResultEditorCaption = "Result/Code Editor ";
inline constexpr const char* kDeselectAllMarkedLines = "Deselect All Marked ?";
inline constexpr const char* kReallyEraseMarked = "Really Erase Marked Lines ?";
inline constexpr const char* kWantEraseNotMarked = "Want Erase Not Marked Lines ?";
inline constexpr const char* kDeactivateAllCodes = "Deactivate All codes?";
inline constexpr const char* kNopCodeNewList =
    "A nop code is a 4-byte line: start a new 4-byte list in place of this one?";
inline constexpr const char* kResultFilter = "Result files (*.rst)|*.rst|";
inline constexpr const char* kResultExtension = "rst";
inline constexpr const char* kTextFilter = "Mem--Asm (*.txt)|*.txt|";
inline constexpr const char* kTextExtension = "txt";

// The menus; SaveAsText and EmulatorCodes are File's submenus, ByValues Mark's.
enum class ResultMenu { File, SaveAsText, EmulatorCodes, Edit, View, Mark, ByValues, ActivateCode };
const char* ResultMenuTitle(ResultMenu menu);
// The menu a submenu sits in; the menu itself for a top-level one.
ResultMenu ParentMenu(ResultMenu menu);

// Everything the update rules look at, gathered before a menu opens or an
// accelerator dispatches.
struct ResultCommandState {
    std::int32_t rows = 0;
    std::int32_t valuesPerRow = 0;
    std::int32_t markedRows = 0;
    // A value under the cursor: rows that hold no values have no cells, and
    // nothing may read or write one there.
    bool cursorCellExists = false;
    bool canToggleCode = false;  // CodeActivation::CanToggle
    std::int32_t activeCount = 0;
    bool graphShown = false;
};

// One command: its menu item, accelerators and update rule.
using ResultCommand = CommandRow<ResultMenu, ResultCommandState>;

// Every command, in menu order.
std::span<const ResultCommand> ResultCommands();
const ResultCommand* FindResultCommand(int id);
// Unknown IDs are disabled.
CommandStatus ResultCommandUpdate(int id, const ResultCommandState& state);

// The right-button menu: commands and a separator, no submenus.
std::span<const PopupEntry> ResultPopupMenu();

// Keys the window handles itself, after the accelerators. With an empty list
// only Insert does anything.
enum class ResultKeyAction {
    Close,
    PageUp,
    PageDown,
    End,
    Home,
    Left,
    Right,
    Up,
    Down,
    Insert,
    Delete
};
struct ResultKey {
    const char* key;  // Qt key-sequence text
    ResultKeyAction action;
};
std::span<const ResultKey> ResultKeys();

}  // namespace tavik
