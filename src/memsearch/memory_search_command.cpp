/*
 * Runs the memory and listing searches for the editor. Each command flushes the view's cache,
 * scans the region the view shows under a wait cursor, then moves the caret to a match or shows
 * kDataNotFound. SearchFromCaret starts at the caret, SearchAgain one byte later, and
 * FindInListing scans from the caret's word with history entry 0.
 */
#include "memsearch/memory_search_command.h"

#include <chrono>
#include <thread>

namespace tavik {

namespace {

// At most 400 checks 5 ms apart, so Escape is waited on for about two seconds before the search
// stops anyway.
constexpr int kEscapeReleaseChecks = 400;
constexpr std::chrono::milliseconds kEscapeCheckPause{5};

// The view's limit is the last offset searched; showErrors is on, so the source reports a failed
// read itself.
ScanRange RangeOf(EditorSearch& editor) {
    return {editor.source, editor.view.base(), editor.view.limit(), true};
}

// Runs `search` as every memory search of the editor runs.
template <typename Search>
SearchOutcome RunInEditor(EditorSearch& editor, Search search) {
    // The search reads the console, not the cache: the user's edits go first.
    editor.view.FlushCache(false);
    SearchResult result;
    {
        // The wait cursor lives only for the scan and ends before the caret moves or a message box
        // opens.
        WaitCursor wait(editor.shell);
        result = search(RangeOf(editor));
    }
    switch (result.outcome) {
        case SearchOutcome::Found:
            editor.view.MoveToOffset(result.offset);
            break;
        case SearchOutcome::NotFound:
        case SearchOutcome::Cancelled:
            editor.shell.messageBox(kDataNotFound, kMessageTitle);
            break;
        // Nothing is shown here: the source has already reported the failure.
        case SearchOutcome::ReadFailed:
            break;
    }
    return result.outcome;
}

SearchOutcome SearchFrom(const MemorySearchState& state, EditorSearch& editor, std::uint32_t from) {
    return RunInEditor(editor, [&](const ScanRange& range) {
        if (state.kind == SearchKind::Fuzzy)
            return FindFuzzy(range, from, state.numbers, editor.cancel);
        const bool foldCase = state.kind == SearchKind::String && !state.caseSensitive;
        return FindSequence(range, from, state.pattern, foldCase, editor.cancel);
    });
}

}  // namespace

SearchCancel EscapeCancel(Shell& shell) {
    return [&shell] {
        if (!shell.escapeDown()) return false;
        for (int check = 0; check < kEscapeReleaseChecks && shell.escapeDown(); ++check)
            std::this_thread::sleep_for(kEscapeCheckPause);
        return true;
    };
}

SearchOutcome SearchFromCaret(const MemorySearchState& state, EditorSearch& editor) {
    return SearchFrom(state, editor, editor.view.cursor());
}

SearchOutcome SearchAgain(const MemorySearchState& state, EditorSearch& editor) {
    // With no pattern, nothing is flushed, scanned or shown.
    if (state.PatternLength() == 0) return SearchOutcome::NotFound;
    return SearchFrom(state, editor, editor.view.cursor() + 1);
}

SearchOutcome FindInListing(ListingSearchState& state, ListingDirection direction, bool fromDialog,
                            EditorSearch& editor, const ListingSources& sources) {
    if (!state.PatternSet()) return SearchOutcome::NotFound;
    const ListingText text{sources.disasm, sources.comments, editor.view.upperCase()};
    const SearchOutcome outcome = RunInEditor(editor, [&](const ScanRange& range) {
        return ScanListing(range, editor.view.cursor(), direction, state.history[0], state.columns,
                           text, sources.registers, editor.cancel);
    });
    // Only a dialog search that found something rotates the history.
    if (outcome == SearchOutcome::Found && fromDialog) RememberListingPattern(state);
    return outcome;
}

}  // namespace tavik
