/*
 * Gives each command of the memory editor's menus, accelerators and popup menu a fixed integer ID,
 * grouped by menu, which MemoryCommandHandlers pairs with a MemoryCommandTarget member. Only
 * distinctness matters: the values within a group are not in order, and the observe slot range is
 * the one block whose layout is counted on. Every value here is different, so a new ID must take a
 * number not yet used.
 */
#pragma once

// Command IDs of the memory editor's menus, accelerators and popup menu.
namespace tavik::memcmd {

// File
inline constexpr int ID_FILE_OPEN_PROJECT = 32835;
// Save Project As has the lower value although it is declared after Save Project; the names, not
// the order, tie these IDs to their commands.
inline constexpr int ID_FILE_SAVE_PROJECT = 32837;
inline constexpr int ID_FILE_SAVE_PROJECT_AS = 32836;
inline constexpr int ID_FILE_UPLOAD_MEM = 32776;
inline constexpr int ID_FILE_SAVE_MEM = 32777;
inline constexpr int ID_FILE_SAVE_INTERVAL = 32872;
inline constexpr int ID_FILE_EXIT = 32778;
// Edit
inline constexpr int ID_EDIT_LABEL = 32834;        // caret in the comment field
inline constexpr int ID_EDIT_LABEL_FIELD = 32840;  // caret in the label field
inline constexpr int ID_EDIT_MARK = 32828;
inline constexpr int ID_EDIT_PREV_MARK = 32826;
inline constexpr int ID_EDIT_NEXT_MARK = 32827;
inline constexpr int ID_EDIT_DESELECT_ALL = 32830;
inline constexpr int ID_EDIT_CLEAR_ANALYSIS = 32838;
inline constexpr int ID_EDIT_RUN_PSX = 32843;
inline constexpr int ID_EDIT_NOP_CODE = 32884;
// View
inline constexpr int ID_VIEW_BYTE = 32771;
inline constexpr int ID_VIEW_HALF_WORD = 32772;
inline constexpr int ID_VIEW_WORD = 32773;
inline constexpr int ID_VIEW_DISASSEMBLY = 32799;
inline constexpr int ID_VIEW_SMALL_CHARS = 32800;
inline constexpr int ID_VIEW_LARGE_CHARS = 32801;
inline constexpr int ID_VIEW_REGISTERS = 32803;
// Search
inline constexpr int ID_SEARCH_VALUE = 32795;
inline constexpr int ID_SEARCH_STRING = 32794;
inline constexpr int ID_SEARCH_FUZZY = 32881;
inline constexpr int ID_SEARCH_AGAIN = 32796;
inline constexpr int ID_SEARCH_LISTING = 32839;
inline constexpr int ID_SEARCH_LISTING_BACK = 32858;
inline constexpr int ID_SEARCH_LISTING_NEXT = 32857;
inline constexpr int ID_REPORT_ABSOLUTE = 32878;
inline constexpr int ID_REPORT_JAL = 32879;
inline constexpr int ID_REPORT_SLTI = 32880;
// Jump
inline constexpr int ID_JUMP_ABSOLUTE = 32787;
inline constexpr int ID_JUMP_LABEL = 32841;
inline constexpr int ID_JUMP_COMMENT = 32859;
inline constexpr int ID_JUMP_MARKED = 32860;
inline constexpr int ID_JUMP_EDITED = 32861;
inline constexpr int ID_JUMP_RA = 32877;
inline constexpr int ID_JUMP_SET_HOME = 32874;
inline constexpr int ID_JUMP_HOME = 32875;
inline constexpr int ID_JUMP_TOP = 32788;
inline constexpr int ID_JUMP_BOTTOM = 32789;
inline constexpr int ID_JUMP_KU = 32818;
inline constexpr int ID_JUMP_K0 = 32819;
inline constexpr int ID_JUMP_K1 = 32820;
inline constexpr int ID_JUMP_EXTENDED = 32821;
inline constexpr int ID_JUMP_BIOS = 32822;
inline constexpr int ID_JUMP_SCRATCH_PAD = 32833;
// Named after its address, which is the same as kInitialHomeAddress, and bound to OnInitialHome in
// the table.
inline constexpr int ID_JUMP_80000B40 = 32856;
inline constexpr int ID_JUMP_BACK = 32824;
inline constexpr int ID_JUMP_FOLLOW = 32825;
// HBP
inline constexpr int ID_HBP_SIMPLE = 32817;
inline constexpr int ID_HBP_RUN_TILL = 32876;
inline constexpr int ID_HBP_CONDITIONAL = 32855;
inline constexpr int ID_HBP_STEP_INTO = 32813;
inline constexpr int ID_HBP_STEP_OVER = 32816;
inline constexpr int ID_HBP_RUN_TO_RETURN = 32831;
inline constexpr int ID_HBP_SET = 32802;
inline constexpr int ID_HBP_WHO_WRITES = 32882;
inline constexpr int ID_HBP_WHO_READS = 32883;
// Window
inline constexpr int ID_WINDOW_OPEN_ALL = 32852;
inline constexpr int ID_WINDOW_CLOSE_ALL = 32853;
// The table adds 0 to 7 to this base, filling 32844 to 32851, exactly the values between
// ID_EDIT_RUN_PSX at 32843 and ID_WINDOW_OPEN_ALL at 32852. Moving the base, or giving another
// command a number in that block, would make two commands share an ID.
inline constexpr int ID_WINDOW_OBSERVE_1 = 32844;  // to 32851 for the eighth
inline constexpr int ID_WINDOW_DISCARD_ALL = 32854;
inline constexpr int ID_WINDOW_CREATE = 32842;
// Options
inline constexpr int ID_OPTIONS_DISPLAY = 32823;
inline constexpr int ID_OPTIONS_COLORS = 32804;
inline constexpr int ID_OPTIONS_FONTS = 32832;

}  // namespace tavik::memcmd
