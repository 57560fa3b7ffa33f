/*
 * Binds each command ID of the Result/Code editor to the ResultCommandTarget member that carries
 * it out, in one constexpr table of ID and member-function pointer pairs. The table has one row
 * for each of the 26 IDs in ResultCommands(), so a command added there needs a row here as well.
 * CResult derives privately from the target, so these members run on the window.
 */
#include "results/result_command_handlers.h"

#include "results/result_commands.h"

namespace tavik {

namespace {

using T = ResultCommandTarget;

// Order does not matter for binding, but each ID appears once; a second row for the same ID would
// leave it unclear which member runs.
constexpr CommandHandler<ResultCommandTarget> kHandlers[] = {
    {rescmd::ID_FILE_LOAD_RESULT, &T::OnLoadResultFile},
    {rescmd::ID_FILE_SAVE_RESULT, &T::OnSaveResultFile},
    {rescmd::ID_FILE_SAVE_TEXT_ALL, &T::OnSaveTextAll},
    {rescmd::ID_FILE_SAVE_TEXT_SCREEN, &T::OnSaveTextScreen},
    {rescmd::ID_FILE_SAVE_TEXT_MARKED, &T::OnSaveTextMarked},
    {rescmd::ID_FILE_CHT_EXPORT_ACTIVE, &T::OnExportActiveCht},
    {rescmd::ID_FILE_CHT_EXPORT_MARKED, &T::OnExportMarkedCht},
    {rescmd::ID_FILE_CHT_COPY_ACTIVE, &T::OnCopyActiveLines},
    {rescmd::ID_FILE_CHT_COPY_MARKED, &T::OnCopyMarkedLines},
    {rescmd::ID_FILE_CHT_IMPORT, &T::OnImportCht},
    {rescmd::ID_FILE_EXIT, &T::OnExit},
    {rescmd::ID_EDIT_SET_VALUE, &T::OnSetValue},
    {rescmd::ID_EDIT_MEMORY_LOCATION, &T::OnMemoryLocation},
    {rescmd::ID_EDIT_MEMORY_EDITOR, &T::OnMemoryEditor},
    {rescmd::ID_EDIT_WHO_WRITES, &T::OnWhoWrites},
    {rescmd::ID_EDIT_WHO_READS, &T::OnWhoReads},
    {rescmd::ID_VIEW_GRAPHIC, &T::OnGraphic},
    {rescmd::ID_MARK_SELECTED, &T::OnMarkSelected},
    {rescmd::ID_MARK_PREVIOUS, &T::OnGotoPrevious},
    {rescmd::ID_MARK_NEXT, &T::OnGotoNext},
    {rescmd::ID_MARK_TWO_VALUED, &T::OnMarkTwoValued},
    {rescmd::ID_MARK_DESELECT_ALL, &T::OnDeselectAll},
    {rescmd::ID_MARK_DELETE_MARKED, &T::OnDeleteMarked},
    {rescmd::ID_MARK_DELETE_NOT_MARKED, &T::OnDeleteNotMarked},
    {rescmd::ID_CODE_TOGGLE, &T::OnCodeToggle},
    {rescmd::ID_CODE_DEACTIVATE_ALL, &T::OnDeactivateAll},
};

}  // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const CommandHandler<ResultCommandTarget>> ResultCommandHandlers() {
    return kHandlers;
}

}  // namespace tavik
