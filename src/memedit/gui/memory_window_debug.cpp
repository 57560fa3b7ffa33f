// The memory editor's debugging side: runs and steps, the registers window
// that follows the hits, and the observe windows that refresh during runs.
#include <QPoint>

#include "debug/gui/break_point_editor_dlg.h"
#include "debug/gui/registers_window.h"
#include "gui_common/run_modal.h"
#include "link/check_in_game.h"
#include "memedit/gui/memory_canvas.h"
#include "memedit/gui/memory_window.h"
#include "watch/gui/observe_windows.h"

namespace tavik::gui {

// The runs reach the window only through these hooks. The registers and
// observe windows follow them; the public hooks let a test watch them too.
void CMemory::WireRunControl() {
    RunHooks& hooks = run_.hooks;
    hooks.holdPsx = [this](bool holds) { holdsPsx_ = holds; };
    hooks.flushCache = [this](bool showErrors) { view_.FlushCache(showErrors); };
    hooks.reloadCache = [this] { view_.ReloadCache(true); };
    hooks.repaint = [this] { AfterMove(); };
    hooks.notifyObserve = [this](RunPhase phase) {
        if (phase == RunPhase::Starting) observe_->OnRunStarting();
        if (phase == RunPhase::Ended) observe_->OnRunEnded();
        if (notifyObserveWindows) notifyObserveWindows(phase);
    };
    hooks.hitTaken = [this] {
        if (context_.link.HasRegisterAccess()) {
            if (registers_ == nullptr) OpenRegistersWindow();
            registers_->Refresh();
        }
        if (onBreakHit) onBreakHit();
        canvas_->setFocus();
    };
    hooks.showHit = [this](PsxAddress pc) { ShowHit(pc); };
    // A window that stops on a change ends the run the user would end.
    observe_->onStopOnChange = [this](int) { waiter_.StopRun(); };
    observe_->FollowHold([this] { return holdsPsx_; });
}

// Coming from a dump view, the hit's instruction becomes the first line;
// in Disassembly the view moves only when the hit is off screen.
void CMemory::ShowHit(PsxAddress pc) {
    const bool wasDisassembly = view_.mode() == ViewMode::Disassembly;
    JumpTo(pc);
    ApplyViewMode(ViewMode::Disassembly);
    if (!wasDisassembly) view_.PutCursorLineOnTop();
    AfterMove();
}

void CMemory::OnSimpleBreak() {
    run_.lastRunTarget = CursorAddress();
    run_.RunToBreakpoint(run_.lastRunTarget, false);
}

void CMemory::OnDoubleClick(QPoint at) {
    if (!CheckInGame(context_.link, context_.shell, true, false)) return;
    // A double click off the cells (the header, past a row's end) starts nothing.
    if (!view_.ClickPixel(at.x(), at.y())) return;
    AfterMove();
    run_.lastRunTarget = CursorAddress();
    run_.RunToBreakpoint(run_.lastRunTarget, false);
    AfterMove();
}

void CMemory::OnSetHbp() {
    CBreakPointEditorDlg dialog(context_.shell, context_.link, this);
    RunModal(dialog);
}

// --- who writes here ---

void CMemory::WatchCaretByte(bool reads) {
    launcher_.OnWatchAccesses(view_.caretAddress(), 1, reads);
}

void CMemory::OnNopCode() {
    launcher_.OnMakeNopCode(CursorAddress() & ~3u);
}

// --- registers window ---

void CMemory::OpenRegistersWindow() {
    registers_ = new CRegistersDlg(
        context_, registersModel_,
        [this] {
            // Closed by its own buttons: Qt is still inside its close handling.
            registers_->deleteLater();
            registers_ = nullptr;
        },
        [this] { return holdsPsx_; }, this);
    activateWindow();
    canvas_->setFocus();
}

void CMemory::CloseRegistersWindow() {
    if (registers_ == nullptr) return;
    registers_->SaveSettings();
    delete registers_;
    registers_ = nullptr;
}

void CMemory::OnToggleRegisters() {
    if (registers_ != nullptr) {
        CloseRegistersWindow();
        return;
    }
    if (!CheckInGame(context_.link, context_.shell, true, false)) return;
    context_.link.GetRegisters();
    OpenRegistersWindow();
}

// --- observe windows ---

void CMemory::OnObserveOpenAll() {
    observe_->OpenAll();
}

void CMemory::OnObserveCloseAll() {
    observe_->CloseAll();
}

void CMemory::OnObserveDiscardAll() {
    observe_->DiscardAll();
}

void CMemory::OnObserveCreate() {
    observe_->Create(CursorAddress());
}

void CMemory::ToggleObserveWindow(int slot) {
    observe_->Toggle(slot);
}

ObserveWindows& CMemory::observeWindows() {
    return *observe_;
}

}  // namespace tavik::gui
