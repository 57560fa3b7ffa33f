#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "link/link.h"
#include "platform/shell.h"
#include "results/result_list.h"
#include "search/search_engine.h"

namespace tavik {

// The code search as the user drives it: the engine plus the console checks,
// confirmations, off-line dumps, memory dumps and the result file. It reaches
// the console only through CLink and the user only through Shell.
class CodeSearch {
  public:
    CodeSearch(CLink& link, Shell& shell);

    SearchEngine& Engine() { return engine_; }
    const SearchEngine& Engine() const { return engine_; }
    SearchParameters& Params() { return engine_.params; }

    // The window's three option boxes.
    bool confirmOption = true;
    bool dataCheckOption = false;
    bool offlineOption = false;
    // True while the memory editor holds the console: then no Resume is sent.
    std::function<bool()> consoleHeld = [] { return false; };
    // The progress bar, 0..32; back to 0 at the end of every operation.
    ProgressSink progress = [](int) {};
    // The hunt under way is written here after every step, so that the next
    // run, after a crash too, can go on with it; empty: not kept.
    std::string keptHuntPath;

    // Each returns true when the search state moved on.
    bool StartSearch(SearchMode mode);
    bool ContinueSearch(SearchMode mode);
    bool ReinitializeSearch();
    // Take back the last step, and take it again.
    bool UndoStep();
    bool RedoStep();
    // Save Hunt and Open Hunt, through a file dialog; a refused file leaves
    // the search as it was (after a message).
    bool SaveHuntAs();
    bool OpenHunt();
    // Offers to go on with the hunt kept by the last run; true when taken.
    bool OfferKeptHunt();
    // Dumps the console's 2 MB main RAM to a file the user chooses.
    bool WriteMemoryDump();
    // Writes the candidates as a result file; false (with a message) on failure.
    bool ExportResults(const std::string& path);
    bool CanExportResults() const {
        return engine_.SnapshotCount() != 0 && engine_.ResultCount() <= kMaxExportedResults;
    }

  private:
    bool ConfirmMode(SearchMode mode);
    // The new image from the console or a dump file; false when the step stops.
    bool TakeImage();
    bool TakeSnapshotFromConsole();
    bool LoadMemoryDump();
    bool DataAccepted();
    bool CompareAndReport(SearchMode mode);
    void ResumeUnlessHeld();
    void Message(const std::string& text);
    // Writes the hunt under way to keptHuntPath, or removes it when there is none.
    void KeepHunt();
    bool TakeHunt(const std::string& path);

    CLink& link_;
    Shell& shell_;
    SearchEngine engine_;
    bool keepingFailed_ = false;
};

// The candidates of a search as a result list: one row per candidate with its
// value at every snapshot, snapshot 0 first; at most `maxRows` rows.
ResultList CandidatesAsResultList(const SearchEngine& engine, std::size_t maxRows = SIZE_MAX);

}  // namespace tavik
