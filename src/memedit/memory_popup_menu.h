#pragma once

#include <span>

#include "commands/popup_entry.h"

namespace tavik {

// The right-button menu, in order. Its commands follow the same update rules
// as the frame's menu (CommandEnabled).
std::span<const PopupEntry> MemoryPopupMenu();

}  // namespace tavik
