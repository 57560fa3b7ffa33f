// The memory editor's Search menu: byte, string and fuzzy number searches,
// the listing search and their repeats.
#include "gui_common/run_modal.h"
#include "memedit/gui/memory_window.h"
#include "memsearch/gui/find_listing_dlg.h"
#include "memsearch/gui/find_search_dlg.h"
#include "memsearch/memory_search_command.h"

namespace tavik::gui {

EditorSearch CMemory::SearchTarget() {
    // Built afresh for each command from the view, the memory source, the shell and an Escape
    // check on the shell.
    return EditorSearch{view_, source_, context_.shell, EscapeCancel(context_.shell)};
}

void CMemory::OpenSearchDialog(SearchKind kind) {
    if (!source_.CheckInGame(true)) return;
    CSearchDlg dialog(context_.shell, kind, search_, view_.base(), view_.cursor(), view_.limit(),
                      this);
    // A canceled dialog keeps the previous search_, which Search Again reuses. An accepted one
    // stores its state even when no search runs now; the search runs only for SearchInput::Ok.
    if (RunModal(dialog) != QDialog::Accepted) return;
    search_ = dialog.state();
    EditorSearch target = SearchTarget();
    if (dialog.input() == SearchInput::Ok) SearchFromCaret(search_, target);
}

void CMemory::OnSearchAgain() {
    EditorSearch target = SearchTarget();
    SearchAgain(search_, target);
}

void CMemory::FindListing(ListingDirection direction, bool fromDialog) {
    EditorSearch target = SearchTarget();
    const ListingSources sources{context_.disassembler, &context_.comments, context_.link.regs};
    FindInListing(listing_, direction, fromDialog, target, sources);
}

void CMemory::OnSearchListing() {
    if (!source_.CheckInGame(true)) return;
    CListingSearchDlg dialog(listing_, view_.base(), view_.limit(), this);
    if (RunModal(dialog) != QDialog::Accepted) return;
    listing_ = dialog.state();
    // A search started from the dialog passes true as fromDialog and runs in the direction the
    // dialog chose.
    FindListing(listing_.direction, true);
}

}  // namespace tavik::gui
