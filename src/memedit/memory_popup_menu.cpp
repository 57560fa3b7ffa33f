/*
 * Declares the editor's right-button menu as a flat, ordered table of entries, which
 * MemoryPopupMenu returns as a span.
 */
#include "memedit/memory_popup_menu.h"

#include "memedit/memory_command_ids.h"

namespace tavik {

namespace {

using namespace memcmd;
// Short names for the entry kinds keep each table row on one line.
constexpr auto kCommand = PopupEntryKind::Command;
constexpr auto kSeparator = PopupEntryKind::Separator;
constexpr auto kSubmenu = PopupEntryKind::Submenu;

// The leading number is the nesting level: level-1 rows belong to the Submenu row before them, and
// the next level-0 row returns to the top menu. Separator and Submenu rows carry ID 0. The
// captions are the popup's own and differ from the frame menu's; the IDs tie them to the same
// commands and update rules.
constexpr PopupEntry kPopup[] = {
    {0, kCommand, ID_EDIT_RUN_PSX, "Run PS"},
    {0, kSeparator, 0, ""},
    {0, kCommand, ID_HBP_SIMPLE, "単純ﾌﾞﾚｰｸ"},
    {0, kCommand, ID_HBP_CONDITIONAL, "条件付きﾌﾞﾚｰｸ"},
    {0, kCommand, ID_HBP_SET, "Set HBP  "},
    {0, kCommand, ID_HBP_WHO_WRITES, "Who Writes Here"},
    {0, kCommand, ID_HBP_WHO_READS, "Who Reads Here"},
    {0, kCommand, ID_EDIT_NOP_CODE, "make a nop code"},
    {0, kSeparator, 0, ""},
    {0, kSubmenu, 0, "Jump  "},
    {1, kCommand, ID_JUMP_ABSOLUTE, "Jump Absolute Window "},
    {1, kCommand, ID_JUMP_RA, "Jump to RA location  "},
    {1, kSeparator, 0, ""},
    {1, kCommand, ID_JUMP_HOME, "To 80000B40"},
    {0, kCommand, ID_JUMP_SET_HOME, "ﾎｰﾑの設定"},
    {0, kSubmenu, 0, "View"},
    {1, kCommand, ID_VIEW_BYTE, "1 Byte  "},
    {1, kCommand, ID_VIEW_HALF_WORD, "2 Bytes(HW)"},
    {1, kCommand, ID_VIEW_WORD, "4 Bytes "},
    {1, kCommand, ID_VIEW_DISASSEMBLY, "Disassembly "},
};

}  // namespace

std::span<const PopupEntry> MemoryPopupMenu() {
    return kPopup;
}

}  // namespace tavik
