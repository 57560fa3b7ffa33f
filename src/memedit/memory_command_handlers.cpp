/*
 * Binds each memory editor command ID to the MemoryCommandTarget member that carries it out, as
 * one constant table handed out through MemoryCommandHandlers. Each entry pairs an ID from memcmd
 * with a pointer to a member of the abstract target; because the members are virtual, invoking
 * such a pointer on a concrete editor calls its override. The eight observe window IDs,
 * ID_WINDOW_OBSERVE_1 plus 0 to 7, go to instantiations of the OnObserveToggle template, which
 * pass the slot number on to ToggleObserveWindow.
 */
#include "memedit/memory_command_handlers.h"

#include "memedit/memory_command_ids.h"

namespace tavik {

namespace {

using T = MemoryCommandTarget;

// Every pure On member of MemoryCommandTarget appears here exactly once, together with the eight
// slot toggles. A new command needs an ID, a pure member and a row here; a member left out of this
// table is not reached through it. The array is constexpr, so it is built at compile time and has
// no startup order to depend on.
constexpr CommandHandler<MemoryCommandTarget> kHandlers[] = {
    {memcmd::ID_FILE_EXIT, &T::OnExit},
    {memcmd::ID_VIEW_BYTE, &T::OnByte},
    {memcmd::ID_VIEW_HALF_WORD, &T::OnHalfWord},
    {memcmd::ID_VIEW_WORD, &T::OnWord},
    {memcmd::ID_VIEW_DISASSEMBLY, &T::OnDisassembly},
    {memcmd::ID_VIEW_SMALL_CHARS, &T::OnSmallChars},
    {memcmd::ID_VIEW_LARGE_CHARS, &T::OnLargeChars},
    {memcmd::ID_EDIT_MARK, &T::OnToggleMark},
    {memcmd::ID_EDIT_PREV_MARK, &T::OnPrevMark},
    {memcmd::ID_EDIT_NEXT_MARK, &T::OnNextMark},
    {memcmd::ID_EDIT_DESELECT_ALL, &T::OnDeselectAll},
    {memcmd::ID_JUMP_ABSOLUTE, &T::OnJumpAbsolute},
    {memcmd::ID_JUMP_LABEL, &T::OnJumpLabel},
    {memcmd::ID_JUMP_COMMENT, &T::OnJumpComment},
    {memcmd::ID_JUMP_MARKED, &T::OnJumpMarked},
    {memcmd::ID_JUMP_EDITED, &T::OnJumpEdited},
    {memcmd::ID_JUMP_RA, &T::OnJumpRa},
    {memcmd::ID_JUMP_SET_HOME, &T::OnSetHome},
    {memcmd::ID_JUMP_HOME, &T::OnGoHome},
    {memcmd::ID_JUMP_TOP, &T::OnTop},
    {memcmd::ID_JUMP_BOTTOM, &T::OnBottom},
    {memcmd::ID_JUMP_KU, &T::OnKu},
    {memcmd::ID_JUMP_K0, &T::OnK0},
    {memcmd::ID_JUMP_K1, &T::OnK1},
    {memcmd::ID_JUMP_EXTENDED, &T::OnExtended},
    {memcmd::ID_JUMP_BIOS, &T::OnBios},
    {memcmd::ID_JUMP_SCRATCH_PAD, &T::OnScratchPad},
    {memcmd::ID_JUMP_80000B40, &T::OnInitialHome},
    {memcmd::ID_JUMP_BACK, &T::OnGoBack},
    {memcmd::ID_JUMP_FOLLOW, &T::OnFollow},
    {memcmd::ID_OPTIONS_DISPLAY, &T::OnDisplayOptions},
    {memcmd::ID_OPTIONS_COLORS, &T::OnColors},
    {memcmd::ID_OPTIONS_FONTS, &T::OnFonts},
    {memcmd::ID_VIEW_REGISTERS, &T::OnToggleRegisters},
    {memcmd::ID_FILE_SAVE_MEM, &T::OnSaveMem},
    {memcmd::ID_FILE_OPEN_PROJECT, &T::OnOpenProject},
    {memcmd::ID_FILE_SAVE_PROJECT, &T::OnSaveProject},
    {memcmd::ID_FILE_SAVE_PROJECT_AS, &T::OnSaveProjectAs},
    {memcmd::ID_FILE_SAVE_INTERVAL, &T::OnSaveInterval},
    {memcmd::ID_EDIT_LABEL, &T::OnLabel},
    {memcmd::ID_EDIT_LABEL_FIELD, &T::OnLabelField},
    {memcmd::ID_EDIT_CLEAR_ANALYSIS, &T::OnClearAnalysis},
    {memcmd::ID_REPORT_ABSOLUTE, &T::OnReportAbsolute},
    {memcmd::ID_SEARCH_VALUE, &T::OnSearchValue},
    {memcmd::ID_SEARCH_STRING, &T::OnSearchString},
    {memcmd::ID_SEARCH_FUZZY, &T::OnSearchFuzzy},
    {memcmd::ID_SEARCH_AGAIN, &T::OnSearchAgain},
    {memcmd::ID_SEARCH_LISTING, &T::OnSearchListing},
    {memcmd::ID_SEARCH_LISTING_NEXT, &T::OnListingNext},
    {memcmd::ID_SEARCH_LISTING_BACK, &T::OnListingBack},
    {memcmd::ID_REPORT_JAL, &T::OnReportJal},
    {memcmd::ID_REPORT_SLTI, &T::OnReportSlti},
    {memcmd::ID_FILE_UPLOAD_MEM, &T::OnUploadMem},
    {memcmd::ID_WINDOW_OPEN_ALL, &T::OnObserveOpenAll},
    {memcmd::ID_WINDOW_CLOSE_ALL, &T::OnObserveCloseAll},
    {memcmd::ID_WINDOW_DISCARD_ALL, &T::OnObserveDiscardAll},
    {memcmd::ID_WINDOW_CREATE, &T::OnObserveCreate},
    {memcmd::ID_WINDOW_OBSERVE_1 + 0, &T::OnObserveToggle<0>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 1, &T::OnObserveToggle<1>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 2, &T::OnObserveToggle<2>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 3, &T::OnObserveToggle<3>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 4, &T::OnObserveToggle<4>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 5, &T::OnObserveToggle<5>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 6, &T::OnObserveToggle<6>},
    {memcmd::ID_WINDOW_OBSERVE_1 + 7, &T::OnObserveToggle<7>},
    {memcmd::ID_EDIT_RUN_PSX, &T::OnRunPsx},
    {memcmd::ID_HBP_SIMPLE, &T::OnSimpleBreak},
    {memcmd::ID_HBP_RUN_TILL, &T::OnRunTillHbp},
    {memcmd::ID_HBP_CONDITIONAL, &T::OnConditionalBreak},
    {memcmd::ID_HBP_STEP_INTO, &T::OnStepInto},
    {memcmd::ID_HBP_STEP_OVER, &T::OnStepOver},
    {memcmd::ID_HBP_RUN_TO_RETURN, &T::OnRunToReturn},
    {memcmd::ID_HBP_SET, &T::OnSetHbp},
    {memcmd::ID_HBP_WHO_WRITES, &T::OnWhoWrites},
    {memcmd::ID_HBP_WHO_READS, &T::OnWhoReads},
    {memcmd::ID_EDIT_NOP_CODE, &T::OnNopCode},
};

}  // namespace

// The span views the static array, so it stays valid for the whole program, always has the same
// entries and is read-only.
std::span<const CommandHandler<MemoryCommandTarget>> MemoryCommandHandlers() {
    return kHandlers;
}

}  // namespace tavik
