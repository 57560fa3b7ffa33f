#pragma once

#include <span>

#include "commands/command_table.h"
#include "memedit/memory_command_ids.h"
#include "memedit/view_mode_code.h"
#include "protocol/memory_regions.h"
#include "watch/watch_slot.h"

namespace tavik {

// The menus of the memory editor frame; None is a command with an
// accelerator and no menu item. Analysis is the Search menu's report submenu.
enum class MemoryMenu { None, File, Edit, View, Search, Analysis, Jump, Hbp, Window, Options };
const char* MemoryMenuTitle(MemoryMenu menu);

// Everything the update rules look at, gathered by the window before a menu
// opens or an accelerator dispatches.
struct MemoryCommandState {
    int viewMode = ViewModeCode::Byte;
    int lineCount = 0;
    bool marksExist = false;
    bool labelsExist = false;
    bool commentsExist = false;
    bool editedExist = false;  // EditedList not empty
    bool caetla = false;       // the cartridge type is Caetla
    bool breakAddressKnown = false;
    bool returnStackNotEmpty = false;
    bool conditionalBreak = false;  // the conditional-break setting is on
    bool searchPatternSet = false;
    bool listingPatternSet = false;
    bool registersWindowOpen = false;
    bool upperCase = true;
    PsxAddress regionBase = 0x80000000;
    WatchWindowStates observe{};
};

// One command of the editor. Keys the window handles itself (Space, Home,
// End) are no accelerators of the table.
using MemoryCommand = CommandRow<MemoryMenu, MemoryCommandState>;

// The menu a submenu sits in; the menu itself for one of the menu bar.
MemoryMenu ParentMemoryMenu(MemoryMenu menu);

// Every command, in menu order within each menu.
std::span<const MemoryCommand> MemoryCommands();
const MemoryCommand* FindMemoryCommand(int id);

// What the menu shows for a command ID; unknown IDs are disabled.
CommandStatus CommandUpdate(int id, const MemoryCommandState& state);
// Asked before a menu opens and before an accelerator dispatches, so a
// disabled command is ignored from the keyboard too. Unknown IDs are disabled.
bool CommandEnabled(int id, const MemoryCommandState& state);

}  // namespace tavik
