/*
 * Runs each user-driven search step: it checks the console and the options, takes a new memory
 * image from the console or a dump file, hands it to the search engine and reports every outcome
 * through Shell message boxes. A step keeps a fixed order: range and in-game checks, the mode's
 * confirmation, the image, the optional data check, the engine's snapshot or comparison, then
 * KeepHunt and a beep. ProgressScope wraps the image taking so the bar starts and ends at 0. The
 * file also writes raw RAM dumps and turns the candidates into a result list for export.
 */
#include "search/code_search.h"

#include "link/check_in_game.h"
#include "platform/atomic_file.h"
#include "results/result_file.h"
#include "results/whole_file.h"
#include "search/memory_dump.h"
#include "search/search_messages.h"

namespace tavik {

namespace {

// Every operation leaves the progress bar at 0, however it ends.
class ProgressScope {
  public:
    // Holds a reference to the sink, so that sink must outlive the scope; copying is deleted so
    // the reset to 0 runs once.
    explicit ProgressScope(const ProgressSink& progress) : progress_(progress) { progress_(0); }
    ~ProgressScope() { progress_(0); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

  private:
    const ProgressSink& progress_;
};

}  // namespace

CodeSearch::CodeSearch(CLink& link, Shell& shell) : link_(link), shell_(shell) {}

void CodeSearch::Message(const std::string& text) {
    shell_.messageBox(text, kMessageTitle);
}

void CodeSearch::ResumeUnlessHeld() {
    if (!consoleHeld()) link_.Resume();
}

bool CodeSearch::ConfirmMode(SearchMode mode) {
    const char* text = kConfirmationTexts[static_cast<std::size_t>(mode)];
    // With confirmations off, or for a mode whose confirmation text is empty, the step goes ahead
    // unasked.
    if (!confirmOption || *text == '\0') return true;
    return shell_.messageBox(text, kMessageTitle, MessageButtons::OkCancel) == MessageAnswer::Ok;
}

bool CodeSearch::TakeSnapshotFromConsole() {
    const bool complete = engine_.ReadSnapshot(
        [this](std::uint32_t offset, std::uint32_t count, std::uint8_t* into) {
            // The engine's offsets are relative to main RAM; ORing them with kRamBase gives the
            // console address.
            return link_.ReadMemory(kRamBase | offset, count, into);
        },
        progress);
    // The console is resumed whether or not the read completed.
    ResumeUnlessHeld();
    // A piece that was not read would be compared as if it were new: stop here.
    if (!complete) Message(kCommunicationProblems);
    return complete;
}

bool CodeSearch::LoadMemoryDump() {
    const auto path =
        shell_.openFileName(FileTypeDialog(kMemFilter, kMemExtension, FileDialogMode::Open));
    // A cancelled dialog stops the step without a message.
    if (!path) return false;
    switch (LoadDumpIntoImage(engine_, *path, progress)) {
        case FileStatus::Ok:
            return true;
        case FileStatus::CannotOpen:
            Message(kDumpFileNotFound);
            return false;
        // WrongSize and ReadError share one message.
        default:
            Message(kDumpReadError);
            return false;
    }
}

bool CodeSearch::TakeImage() {
    return offlineOption ? LoadMemoryDump() : TakeSnapshotFromConsole();
}

bool CodeSearch::DataAccepted() {
    if (!dataCheckOption) return true;
    return shell_.messageBox(kDataCheckQuestion, kDataCheckTitle, MessageButtons::OkCancel) ==
           MessageAnswer::Ok;
}

bool CodeSearch::CompareAndReport(SearchMode mode) {
    switch (engine_.Compare(mode)) {
        case CompareOutcome::Kept:
            return true;
        case CompareOutcome::NoneKept:
            Message(kDataNotFound);
            return false;
        case CompareOutcome::SnapshotsFull:
            Message(kSnapshotsFull);
            return false;
        case CompareOutcome::OutOfMemory:
            Message(kOutOfMemory);
            return false;
        // A bad reference is reported to the user as data not found.
        case CompareOutcome::BadReference:
            Message(kDataNotFound);
            return false;
    }
    return false;
}

bool CodeSearch::StartSearch(SearchMode mode) {
    if (!engine_.RangeIsValid()) return false;
    if (!CheckInGame(link_, shell_, true, !consoleHeld())) return false;
    if (!ConfirmMode(mode)) return false;
    WaitCursor wait(shell_);
    ProgressScope progressScope(progress);
    if (!TakeImage() || !DataAccepted()) return false;
    engine_.BuildFirstSnapshot(mode);
    // Restrict filters the first snapshot at once; when nothing survives the user is told, yet the
    // start still returns true because a snapshot now exists.
    if (mode == SearchMode::Restrict) CompareAndReport(mode);
    KeepHunt();
    shell_.beep();
    return true;
}

bool CodeSearch::ContinueSearch(SearchMode mode) {
    if (engine_.SnapshotCount() == 0) return false;
    // Refused before the console is touched: there is no place for the result.
    if (engine_.SnapshotCount() >= kMaxSnapshots) {
        Message(kSnapshotsFull);
        return false;
    }
    if (!CheckInGame(link_, shell_, true, !consoleHeld())) return false;
    if (!ConfirmMode(mode)) return false;
    WaitCursor wait(shell_);
    ProgressScope progressScope(progress);
    if (!TakeImage() || !DataAccepted()) return false;
    const bool kept = CompareAndReport(mode);
    if (kept) KeepHunt();
    shell_.beep();
    return kept;
}

bool CodeSearch::ReinitializeSearch() {
    if (shell_.messageBox(kRestartSearch, kMessageTitle, MessageButtons::OkCancel,
                          MessageIcon::Exclamation) != MessageAnswer::Ok)
        return false;
    engine_.Reset();
    KeepHunt();
    return true;
}

bool CodeSearch::WriteMemoryDump() {
    if (confirmOption && shell_.messageBox(kReadyToDumpPsx, kMessageTitle,
                                           MessageButtons::OkCancel) != MessageAnswer::Ok)
        return false;
    // The console stays halted for the whole dump and is resumed at the end on every path past
    // this point, a cancelled save dialog included.
    if (!link_.Halt()) {
        Message(kCommunicationProblems);
        return false;
    }
    bool written = false;
    ProgressScope progressScope(progress);
    if (const auto path =
            shell_.saveFileName(FileTypeDialog(kMemFilter, kMemExtension, FileDialogMode::Save))) {
        WaitCursor wait(shell_);
        // The whole RAM is read first: a failed read writes no file at all.
        const std::span<std::uint8_t> buffer = engine_.Scratch();
        bool complete = true;
        for (std::uint32_t k = 0; k < kDumpPieces && complete; ++k) {
            // Progress counts pieces from 1, so piece k shows as k + 1.
            progress(static_cast<int>(k + 1));
            complete = link_.ReadMemory(kRamBase + k * kDumpPieceSize, kDumpPieceSize,
                                        buffer.data() + k * kDumpPieceSize);
        }
        if (!complete) {
            Message(kCommunicationProblems);
        } else if (const AtomicWriteResult saved = WriteFileAtomically(*path, buffer);
                   !saved.ok()) {
            Message(WithReason(kDumpWriteError, saved.reason));
        } else {
            shell_.beep();
            written = true;
        }
    }
    ResumeUnlessHeld();
    return written;
}

bool CodeSearch::ExportResults(const std::string& path) {
    if (!CanExportResults()) return false;
    std::string reason;
    // The reason string carries extra detail into the message when saving fails.
    const ResultFileError error = SaveResultFile(path, CandidatesAsResultList(engine_), &reason);
    if (error == ResultFileError::None) return true;
    shell_.messageBox(ResultFileMessage(error, path, reason), kMessageTitle);
    return false;
}

ResultList CandidatesAsResultList(const SearchEngine& engine, std::size_t maxRows) {
    std::vector<std::uint32_t> offsets = engine.CandidateOffsets();
    // Candidates beyond maxRows are dropped from the end.
    if (offsets.size() > maxRows) offsets.resize(maxRows);
    const int values = engine.SnapshotCount();
    std::vector<std::uint32_t> words;
    // Each row is the offset, then one value per snapshot, the layout Assign expects: 2 candidates
    // over 3 snapshots give 8 words.
    words.reserve(offsets.size() * static_cast<std::size_t>(values + 1));
    for (std::uint32_t j = 0; j < offsets.size(); ++j) {
        words.push_back(offsets[j]);
        for (int slot = 0; slot < values; ++slot) words.push_back(engine.SnapshotValue(slot, j));
    }
    ResultList list;
    list.Assign(engine.WidthCode(), values, words);
    return list;
}

}  // namespace tavik
