#pragma once

#include <span>

namespace tavik {

enum class PopupEntryKind { Command, Separator, Submenu };

// One line of the editor's right-button menu. `depth` 0 is the menu itself;
// the entries after a Submenu with a greater depth belong to it.
struct PopupEntry {
    int depth;
    PopupEntryKind kind;
    int id;               // Command only
    const char* caption;  // Command and Submenu; trailing spaces are part of it
};

// The right-button menu, in order. Its commands follow the same update rules
// as the frame's menu (CommandEnabled).
std::span<const PopupEntry> MemoryPopupMenu();

}  // namespace tavik
