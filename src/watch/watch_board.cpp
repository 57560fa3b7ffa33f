#include "watch/watch_board.h"

#include "link/check_in_game.h"
#include "watch/watch_layout.h"

namespace tavik {

// One command of the board, nested or not. A console failure shows one box
// per outermost command, so "Open All" on a dead link says so once, not eight
// times; and a timer tick that arrives while a box of the board is open (its
// modal loop runs the timers) is dropped instead of opening a box of its own.
class WatchBoard::Command {
  public:
    explicit Command(WatchBoard& board) : board_(board) {
        if (board_.commandDepth_++ == 0) board_.messageShown_ = false;
    }
    ~Command() { --board_.commandDepth_; }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

  private:
    WatchBoard& board_;
};

WatchWindowState WatchBoard::State(int slot) const {
    if (!slots_[Index(slot)].defined()) return WatchWindowState::Undefined;
    return window(slot).shown ? WatchWindowState::Shown : WatchWindowState::Hidden;
}

WatchWindowStates WatchBoard::States() const {
    WatchWindowStates states{};
    for (int i = 0; i < kWatchSlotCount; ++i) states[Index(i)] = State(i);
    return states;
}

std::vector<WatchLine> WatchBoard::Lines(int slot) const {
    const WatchWindow& w = window(slot);
    return WatchLines(w.settings, w.current, w.previous);
}

// --- the Window menu ---

void WatchBoard::OpenAll() {
    Command command(*this);
    for (int i = 0; i < kWatchSlotCount; ++i) ShowSlot(i, true);
}

void WatchBoard::CloseAll() {
    for (int i = 0; i < kWatchSlotCount; ++i) ShowSlot(i, false);
}

void WatchBoard::Toggle(int slot) {
    if (!slots_[Index(slot)].defined()) return;
    WatchWindow& w = Win(slot);
    if (w.shown) {
        Hide(slot);
        return;
    }
    Command command(*this);
    Setup(slot);
    host_.ShowWindow(slot, true);
    w.shown = true;
}

void WatchBoard::DiscardAll() {
    for (int i = 0; i < kWatchSlotCount; ++i) DiscardSlot(i);
}

void WatchBoard::AcceptSlots(const WatchSlotTable& edited) {
    Command command(*this);
    for (int i = 0; i < kWatchSlotCount; ++i) {
        slots_[Index(i)] = SanitizeWatchSlot(edited[Index(i)]);
        if (!SameWatchSettings(slots_[Index(i)], Win(i).settings))
            ShowSlot(i, slots_[Index(i)].defined());
    }
}

// --- the project file ---

void WatchBoard::ResetSlots() {
    DiscardAll();
}

void WatchBoard::LoadSlots(const WatchSlotTable& loaded) {
    Command command(*this);
    ResetSlots();
    for (int i = 0; i < kWatchSlotCount; ++i)
        slots_[Index(i)] = SanitizeWatchSlot(loaded[Index(i)]);
    for (int i = 0; i < kWatchSlotCount; ++i)
        if (slots_[Index(i)].defined()) ShowSlot(i, true);
}

// --- slot operations ---

void WatchBoard::ApplySlot(int slot) {
    Win(slot).settings = slots_[Index(slot)];
}

void WatchBoard::ShowSlot(int slot, bool show) {
    ApplySlot(slot);
    if (!show) {
        Hide(slot);
        return;
    }
    if (!slots_[Index(slot)].defined()) return;
    Command command(*this);
    WatchWindow& w = Win(slot);
    w.changeHalted = false;
    Setup(slot);
    host_.ShowWindow(slot, true);
    w.shown = true;
}

void WatchBoard::DiscardSlot(int slot) {
    slots_[Index(slot)] = WatchSlot{};
    WatchWindow& w = Win(slot);
    w.settings = WatchSlot{};
    w.current = {};
    w.previous = {};
    w.changeHalted = false;
    Hide(slot);
}

void WatchBoard::WindowClosed(int slot) {
    Hide(slot);
}

// A hidden window has nothing to refresh; showing it sets its timer again.
void WatchBoard::Hide(int slot) {
    host_.ShowWindow(slot, false);
    Win(slot).shown = false;
    StopTimer(slot);
}

// --- the memory editor's notifications ---

void WatchBoard::RefreshShown() {
    Command command(*this);
    for (int i = 0; i < kWatchSlotCount; ++i)
        if (Win(i).shown) Setup(i);
}

void WatchBoard::RunStarting() {
    Command command(*this);
    for (int i = 0; i < kWatchSlotCount; ++i)
        if (Win(i).shown) Reload(i, false);
    running_ = true;
}

void WatchBoard::RunEnded() {
    running_ = false;
    Command command(*this);
    for (int i = 0; i < kWatchSlotCount; ++i)
        if (Win(i).shown && !Win(i).settings.autoRefresh) Reload(i, true);
}

void WatchBoard::TimerTick(int slot) {
    if (commandDepth_ > 0 || !running_ || consoleHeld()) return;
    WatchWindow& w = Win(slot);
    if (!w.shown || w.changeHalted || !w.timerRunning) return;
    Command command(*this);
    if (!CheckConsole(slot)) return;
    w.previous = w.current;
    const bool read = Read(slot, w.current);
    link_.Resume();  // the run goes on, also while a box below is open
    if (!read) {
        ReadFailed(slot);
        return;
    }
    MarkChange(slot);
    host_.RepaintWindow(slot);
    StopIfChanged(slot);
}

// --- refreshing ---

void WatchBoard::Setup(int slot) {
    WatchWindow& w = Win(slot);
    host_.LayOutWindow(slot);
    if (!CheckConsole(slot)) return;
    SyncTimer(slot);
    const bool read = Read(slot, w.current);
    w.previous = w.current;  // no change marks
    if (!read) {
        ReadFailed(slot);
        return;
    }
    host_.RepaintWindow(slot);
}

void WatchBoard::Reload(int slot, bool keepMarks) {
    WatchWindow& w = Win(slot);
    if (!CheckConsole(slot)) return;
    w.previous = w.current;
    SyncTimer(slot);
    w.changeHalted = false;
    const bool read = Read(slot, w.current);
    if (!keepMarks) w.previous = w.current;
    if (!read) {
        ReadFailed(slot);
        return;
    }
    MarkChange(slot);
    host_.RepaintWindow(slot);
    StopIfChanged(slot);
}

void WatchBoard::SyncTimer(int slot) {
    WatchWindow& w = Win(slot);
    if (!w.settings.autoRefresh) {
        StopTimer(slot);
        return;
    }
    host_.StartTimer(slot, w.settings.periodMs());
    w.timerRunning = true;
}

void WatchBoard::StopTimer(int slot) {
    host_.StopTimer(slot);
    Win(slot).timerRunning = false;
}

// The status check before a reading. On failure the window's timer stops
// before the box opens, so a dead link gives one box and not one per tick;
// the window shows "??" rather than its last reading.
bool WatchBoard::CheckConsole(int slot) {
    const std::int64_t status = link_.QueryStatus(false);
    if (status != -1 && status != 0 && status != 1) return true;
    StopTimer(slot);
    Win(slot).current = {};
    host_.RepaintWindow(slot);
    Message(status == -1 ? kCommunicationProblems : kNotInGame);
    return false;
}

bool WatchBoard::Read(int slot, WatchReading& into) {
    const WatchSpan span = WatchReadSpan(Win(slot).settings);
    into.start = span.start;
    into.bytes.assign(span.count, 0);
    if (link_.ReadMemory(span.start, span.count, into.bytes.data())) return true;
    into.bytes.clear();  // shown as "??", never as the last reading
    return false;
}

// A read the link refuses without asking the console (an address outside
// every region) says nothing: the "??" cells say it. A read that fails on the
// link is a link failure like any other. Either way the timer stops first.
void WatchBoard::ReadFailed(int slot) {
    StopTimer(slot);
    host_.RepaintWindow(slot);
    if (IsReadableAddress(WatchReadSpan(Win(slot).settings).start)) Message(kCommunicationProblems);
}

// Stop-on-change: a changed value stops a refreshing window for good (until
// the next setup or reload), with one beep once the change shows.
void WatchBoard::MarkChange(int slot) {
    WatchWindow& w = Win(slot);
    if (w.settings.stopOnChange && AnyWatchValueChanged(w.settings, w.current, w.previous))
        w.changeHalted = true;
}

void WatchBoard::StopIfChanged(int slot) {
    WatchWindow& w = Win(slot);
    if (!w.changeHalted || !w.timerRunning) return;
    shell_.beep();
    StopTimer(slot);
    host_.ChangeStopped(slot);
}

void WatchBoard::Message(const char* text) {
    if (messageShown_) return;
    messageShown_ = true;
    shell_.messageBox(text, kMessageTitle, MessageButtons::Ok, MessageIcon::None);
}

}  // namespace tavik
