// The memory editor's commands that work with files and the analysis: memory
// transfer, projects, labels and comments, reports and the interval export.
#include "interval/gui/interval_dlg.h"
#include "labels/gui/label_editor_dlg.h"
#include "labels/label_edit.h"
#include "memedit/analysis_clear.h"
#include "memedit/gui/memory_canvas.h"
#include "memedit/gui/memory_window.h"
#include "memview/report_command.h"
#include "transfer/gui/transfer_commands.h"
#include "watch/gui/observe_windows.h"

namespace tavik::gui {

// Builds a fresh hook set on each call: one repaint hook, plus a flush and reload pair. Every
// lambda captures this, so the hooks must not outlive the window. The reload hook also repaints,
// because reloaded bytes change what the canvas draws.
TransferEditorHooks CMemory::TransferHooks() {
    return TransferEditorHooks{[this] { canvas_->update(); },
                               {[this] { view_.FlushCache(false); },
                                [this] {
                                    view_.ReloadCache(false);
                                    canvas_->update();
                                }}};
}

void CMemory::OnSaveMem() {
    SaveMemFromPsx(context_, transfer_, TransferHooks(), this);
}

void CMemory::OnUploadMem() {
    UploadMemToPsx(context_, transfer_, TransferHooks(), this);
}

// --- labels and comments ---

void CMemory::EditLabelAtCursor(LabelEditorFocus focus) {
    if (view_.mode() != ViewMode::Disassembly) return;
    view_.EnsureCached();
    // The cursor offset is rounded down to a word boundary, so 0x1A7 becomes 0x1A4 and the label
    // edit sees the whole instruction word that holds the cursor. The cache is filled first so
    // that Word reads loaded bytes.
    const std::uint32_t offset = view_.cursor() & ~3u;
    const LabelEditRequest request =
        PrepareLabelEdit(CursorAddress(), view_.cache().Word(offset), view_.editable(), focus,
                         context_.edited, context_.labels, context_.comments);
    // A changed word goes into the cache like typed digits and back with it.
    const StoreWord store = [this](PsxAddress address, std::uint32_t word) {
        const std::uint32_t at = address - view_.base();
        bool stored = true;
        // Bytes go in low first, so the word 0x24020001 becomes 01 00 02 24 at at to at+3. Because
        // SetByte comes before the &&, all four writes are tried even after one fails, and any
        // failure makes the result false.
        for (std::uint32_t k = 0; k < 4; ++k)
            stored =
                view_.cache().SetByte(at + k, static_cast<std::uint8_t>(word >> (8 * k))) && stored;
        return stored;
    };
    // The canvas is repainted only when EditLabel reports a change.
    if (EditLabel(context_, request, store, this)) canvas_->update();
}

// --- projects and the analysis ---

void CMemory::OnOpenProject() {
    // The observe slots are replaced only when Open yields a project; when it yields nothing, the
    // current slots stay as they are.
    if (const auto loaded =
            project_.Open(context_.shell, context_.marks, context_.labels, context_.comments))
        observe_->LoadSlots(*loaded);
}

void CMemory::OnSaveProject() {
    // The observe slots are saved along with the marks, labels and comments, so reopening the
    // project restores them through LoadSlots.
    project_.Save(context_.shell, context_.marks, context_.labels, context_.comments,
                  observe_->Slots());
}

void CMemory::OnSaveProjectAs() {
    project_.SaveAs(context_.shell, context_.marks, context_.labels, context_.comments,
                    observe_->Slots());
}

void CMemory::OnClearAnalysis() {
    AnalysisState state{context_.labels,
                        context_.comments,
                        context_.marks,
                        context_.edited,
                        context_.jumpHistory,
                        follow_,
                        project_,
                        [this] { run_.returnStack().Clear(); },
                        [this] { observe_->ResetSlots(); }};
    // ClearAnalysis reaches only what state holds, so the return stack and the observe slots are
    // cleared through the two callbacks in it.
    ClearAnalysis(context_.shell, state);
}

// --- reports and the interval export ---

void CMemory::WriteReport(ReportKind kind) {
    RunReport(kind,
              ReportRun{source_, context_.shell, context_.disassembler, context_.link.regs,
                        context_.currentDirectory.get(), [this] { view_.FlushCache(false); }});
}

void CMemory::OnSaveInterval() {
    RunSaveMemInterval(this,
                       SaveIntervalInputs{source_, context_.shell, view_, context_.disassembler,
                                          context_.link.regs, &context_.comments,
                                          [this] {
                                              canvas_->repaint();
                                              view_.FlushCache(false);
                                          }},
                       intervalColumns_);
}

}  // namespace tavik::gui
