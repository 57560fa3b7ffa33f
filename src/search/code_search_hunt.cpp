// Undo, redo and hunt files of the code search as the user drives them.
#include <filesystem>
#include <system_error>
#include <utility>

#include "search/code_search.h"
#include "search/hunt_file.h"
#include "search/search_messages.h"

namespace tavik {

// Mirrors the hunt under way into keptHuntPath after each step. With no path set nothing happens;
// with no snapshots the old file is deleted, so the next run offers nothing.
void CodeSearch::KeepHunt() {
    if (keptHuntPath.empty()) return;
    if (engine_.SnapshotCount() == 0) {
        std::error_code ignored;
        std::filesystem::remove(keptHuntPath, ignored);
        return;
    }
    std::error_code ignored;
    // The parent folders are made first, and their errors are ignored.
    std::filesystem::create_directories(std::filesystem::path(keptHuntPath).parent_path(), ignored);
    const HuntFileStatus saved = SaveHunt(keptHuntPath, engine_.SaveHunt());
    // Said once a run: the hunt itself goes on, only its keeping failed.
    if (!saved.ok() && !std::exchange(keepingFailed_, true))
        Message(HuntFileMessage(saved, keptHuntPath));
}

bool CodeSearch::UndoStep() {
    if (!engine_.Undo()) return false;
    KeepHunt();
    return true;
}

bool CodeSearch::RedoStep() {
    if (!engine_.Redo()) return false;
    KeepHunt();
    return true;
}

bool CodeSearch::SaveHuntAs() {
    if (engine_.SnapshotCount() == 0) return false;
    const auto path =
        shell_.saveFileName(FileTypeDialog(kHuntFilter, kHuntExtension, FileDialogMode::Save));
    if (!path) return false;
    WaitCursor wait(shell_);
    const HuntFileStatus saved = SaveHunt(*path, engine_.SaveHunt());
    if (!saved.ok()) Message(HuntFileMessage(saved, *path));
    return saved.ok();
}

bool CodeSearch::TakeHunt(const std::string& path) {
    WaitCursor wait(shell_);
    HuntState hunt;
    HuntFileStatus status = LoadHunt(path, hunt);
    // A hunt that loads but that the engine cannot take is reported as damaged, with the
    // out-of-memory text.
    if (status.ok() && !engine_.RestoreHunt(std::move(hunt)))
        status = {HuntFileError::Damaged, kOutOfMemory};
    if (!status.ok()) Message(HuntFileMessage(status, path));
    return status.ok();
}

bool CodeSearch::OpenHunt() {
    const auto path =
        shell_.openFileName(FileTypeDialog(kHuntFilter, kHuntExtension, FileDialogMode::Open));
    if (!path || !TakeHunt(*path)) return false;
    // An opened hunt becomes the kept one too.
    KeepHunt();
    return true;
}

bool CodeSearch::OfferKeptHunt() {
    std::error_code ignored;
    // Offered only when a kept file exists and no search is under way, so a started hunt is never
    // replaced.
    if (keptHuntPath.empty() || engine_.SnapshotCount() != 0 ||
        !std::filesystem::exists(keptHuntPath, ignored))
        return false;
    if (shell_.messageBox(kReopenHunt, kMessageTitle, MessageButtons::YesNo,
                          MessageIcon::Question) != MessageAnswer::Yes)
        return false;
    return TakeHunt(keptHuntPath);
}

}  // namespace tavik
