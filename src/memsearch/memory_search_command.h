#pragma once

#include <array>
#include <cstdint>

#include "disasm/disassembler.h"
#include "memsearch/memory_search.h"
#include "memsearch/memory_search_listing.h"
#include "memsearch/memory_search_scan.h"
#include "memview/comment_lookup.h"
#include "memview/memory_view.h"
#include "platform/shell.h"

namespace tavik {

// What the editor window hands a search command: its view (caret, region,
// cache), the source the view reads through, the shell for the wait cursor and
// "Data not Found", and the Escape key.
struct EditorSearch {
    MemoryView& view;
    MemorySource& source;
    Shell& shell;
    SearchCancel cancel;
};

// Polls the shell's Escape key; when it is down, waits (a while at most) for
// it to come up, so the same press does not also close the editor, and stops.
SearchCancel EscapeCancel(Shell& shell);

// The commands below write the editor's edits back first (no messages), show
// the wait cursor while they read, move the caret to a match (an offset in the
// region shown, no region switch) and say kDataNotFound when nothing matched or
// the user stopped them. A failed read has been reported by the source.

// F4, Shift+F4 and the fuzzy search after their dialog's OK: the pattern from
// the caret offset itself up to the region's limit.
SearchOutcome SearchFromCaret(const MemorySearchState& state, EditorSearch& editor);
// F8: the last confirmed search from the byte after the caret, inside the
// region shown now (its limit, not the one of the region it was confirmed in).
SearchOutcome SearchAgain(const MemorySearchState& state, EditorSearch& editor);

// What the listing lines are made of besides memory: the editor's
// disassembler (its labels set), the comment table and the link's registers.
struct ListingSources {
    CDisassembler& disasm;
    const CommentLookup* comments = nullptr;
    std::array<std::uint32_t, 32> registers{};
};

// The listing search for history entry 0 (nothing happens when it is empty)
// with the stored columns, in `direction`, letter case as the view shows.
// After the dialog (Ctrl+F) a match also moves the history down a place
// (RememberListingPattern); F3 and Shift+F3 leave it as it is.
SearchOutcome FindInListing(ListingSearchState& state, ListingDirection direction, bool fromDialog,
                            EditorSearch& editor, const ListingSources& sources);

}  // namespace tavik
