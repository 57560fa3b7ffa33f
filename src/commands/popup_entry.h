#pragma once

namespace tavik {

enum class PopupEntryKind { Command, Separator, Submenu };

// One line of a window's right-button menu. `depth` 0 is the menu itself;
// the entries after a Submenu with a greater depth belong to it. Its commands
// follow the update rules of the window's table.
struct PopupEntry {
    int depth;
    PopupEntryKind kind;
    int id;               // Command only
    const char* caption;  // Command and Submenu; trailing spaces are part of it
};

}  // namespace tavik
