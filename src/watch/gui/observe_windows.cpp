/*
 * Connects the memory editor's Window menu and run notifications to a WatchBoard and eight CWatch
 * windows, one per slot. The board decides everything; this object, as its WatchHost, turns each
 * request into a show, hide, layout, repaint or timer call on that slot's window. Each window's
 * close box and timer report back into the board with the slot index. The windows are held through
 * QPointer, so a window its owner has already destroyed reads as null and is skipped.
 */
#include "watch/gui/observe_windows.h"

#include <utility>

#include <QDialog>

#include "watch/gui/create_watch_dlg.h"
#include "watch/gui/watch_window.h"

namespace tavik::gui {

ObserveWindows::ObserveWindows(AppContext& context, QWidget* owner)
    : context_(context), owner_(owner), board_(context.link, context.shell, *this) {
    // The windows are created here, after board_ exists, and the board reaches them only through
    // the WatchHost calls below.
    for (int i = 0; i < kWatchSlotCount; ++i) {
        auto* window = new CWatch(context_, board_, i, owner_);
        // Both callbacks capture this and the slot index, so the windows must not outlive this
        // object; the destructor deletes them.
        window->onClosed = [this, i] { board_.WindowClosed(i); };
        window->onTick = [this, i] { board_.TimerTick(i); };
        windows_[static_cast<std::size_t>(i)] = window;
    }
}

ObserveWindows::~ObserveWindows() {
    // Positions are saved while the windows still exist.
    SavePositions();
    // A window already deleted by its owner leaves a null QPointer, and deleting null does
    // nothing.
    for (QPointer<CWatch>& window : windows_) delete window.data();
}

void ObserveWindows::OpenAll() {
    board_.OpenAll();
}

void ObserveWindows::CloseAll() {
    board_.CloseAll();
}

void ObserveWindows::Toggle(int slot) {
    // The board indexes its arrays without a check, so an out-of-range slot is dropped here.
    if (slot >= 0 && slot < kWatchSlotCount) board_.Toggle(slot);
}

bool ObserveWindows::DiscardAll() {
    if (context_.shell.messageBox(kClearAllObserveWindows, kMessageTitle, MessageButtons::OkCancel,
                                  MessageIcon::Exclamation) != MessageAnswer::Ok)
        return false;
    board_.DiscardAll();
    return true;
}

bool ObserveWindows::Create(PsxAddress cursor) {
    CCreateWatchDlg dialog(board_.Slots(), cursor, context_.link.regs,
                           context_.link.HasRegisterAccess(), owner_);
    // A cancelled dialog leaves the board's slots untouched.
    if (runDialog(dialog) != QDialog::Accepted) return false;
    board_.AcceptSlots(dialog.Slots());
    return true;
}

WatchWindowStates ObserveWindows::States() const {
    return board_.States();
}

void ObserveWindows::OnRunStarting() {
    board_.RunStarting();
}

void ObserveWindows::OnRunEnded() {
    board_.RunEnded();
}

void ObserveWindows::Repaint() {
    board_.RefreshShown();
}

void ObserveWindows::HideAll() {
    board_.CloseAll();
}

void ObserveWindows::FollowHold(std::function<bool()> consoleHeld) {
    board_.consoleHeld = std::move(consoleHeld);
}

void ObserveWindows::ResetSlots() {
    board_.ResetSlots();
}

void ObserveWindows::LoadSlots(const WatchSlotTable& table) {
    board_.LoadSlots(table);
}

void ObserveWindows::SavePositions() {
    for (const QPointer<CWatch>& window : windows_)
        if (window) window->SavePosition();
}

// --- WatchHost ---

void ObserveWindows::ShowWindow(int slot, bool show) {
    // Null when the owner has already destroyed the window.
    CWatch* window = Window(slot);
    if (window == nullptr) return;
    if (show)
        window->show();
    else
        window->hide();
}

void ObserveWindows::LayOutWindow(int slot) {
    if (CWatch* window = Window(slot)) window->LayOut();
}

void ObserveWindows::RepaintWindow(int slot) {
    if (CWatch* window = Window(slot)) window->update();
}

void ObserveWindows::StartTimer(int slot, std::uint32_t periodMs) {
    if (CWatch* window = Window(slot)) window->StartTimer(periodMs);
}

void ObserveWindows::StopTimer(int slot) {
    if (CWatch* window = Window(slot)) window->StopTimer();
}

void ObserveWindows::ChangeStopped(int slot) {
    if (onStopOnChange) onStopOnChange(slot);
}

}  // namespace tavik::gui
