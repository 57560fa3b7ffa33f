#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/link.h"
#include "platform/shell.h"
#include "watch/watch_lines.h"
#include "watch/watch_slot.h"

namespace tavik {

// What the board asks of the windows on the desktop.
class WatchHost {
  public:
    virtual ~WatchHost() = default;
    virtual void ShowWindow(int slot, bool show) = 0;
    // Measure the font, size the window for its layout, scroll to the top and
    // set the caption from the window's settings.
    virtual void LayOutWindow(int slot) = 0;
    virtual void RepaintWindow(int slot) = 0;
    virtual void StartTimer(int slot, std::uint32_t periodMs) = 0;
    virtual void StopTimer(int slot) = 0;
    // A changed value stopped a refreshing window, after its beep.
    virtual void ChangeStopped(int slot) = 0;
};

// The window's side of a slot.
struct WatchWindow {
    WatchSlot settings;  // the copy the last ApplySlot made
    WatchReading current;
    WatchReading previous;
    bool shown = false;
    bool changeHalted = false;  // a change stopped the refreshing
    bool timerRunning = false;
};

// The eight slots and their windows: the Window menu's commands, the
// notifications of the memory editor's runs, and the timer ticks. Windows
// refresh themselves only between RunStarting and RunEnded while the editor
// lets the game run; at any other time the console is the editor's.
class WatchBoard {
  public:
    WatchBoard(CLink& link, Shell& shell, WatchHost& host)
        : link_(link), shell_(shell), host_(host) {}
    WatchBoard(const WatchBoard&) = delete;
    WatchBoard& operator=(const WatchBoard&) = delete;

    const WatchSlotTable& Slots() const { return slots_; }
    const WatchWindow& window(int slot) const { return windows_[Index(slot)]; }
    WatchWindowState State(int slot) const;
    WatchWindowStates States() const;
    bool running() const { return running_; }
    std::vector<WatchLine> Lines(int slot) const;

    // --- the Window menu ---
    void OpenAll();
    void CloseAll();
    void Toggle(int slot);  // a defined slot only
    void DiscardAll();      // after the user's confirmation
    // OK of the Create dialog: the edited table replaces the slots, and every
    // window whose settings differ from its copy is applied and shown, or
    // hidden when its slot is now undefined. A new title alone waits.
    void AcceptSlots(const WatchSlotTable& edited);

    // --- the project file and the analysis-clear command ---
    void ResetSlots();  // every slot undefined, every window hidden
    // Every slot replaced by the loaded ones; each defined window shown.
    void LoadSlots(const WatchSlotTable& loaded);

    // --- slot operations ---
    void ApplySlot(int slot);
    void ShowSlot(int slot, bool show);
    void DiscardSlot(int slot);
    void WindowClosed(int slot);  // the close box: the window is hidden

    // --- the memory editor's notifications ---
    void RefreshShown();  // colours or font changed: set every shown window up again
    void RunStarting();   // the editor is about to let the game run
    void RunEnded();      // the run is over; the editor holds the console again
    void TimerTick(int slot);

    // Whether the editor holds the console. A run's game stops (at its hit,
    // or when its wait is given up) before the editor says the run ended, and
    // the ticks that fall in between must not let it go again.
    std::function<bool()> consoleHeld = [] { return false; };

  private:
    // Console checks and messages of one command: at most one box per command.
    class Command;

    static std::size_t Index(int slot) { return static_cast<std::size_t>(slot); }
    WatchWindow& Win(int slot) { return windows_[Index(slot)]; }
    void Hide(int slot);
    void Setup(int slot);
    void Reload(int slot, bool keepMarks);
    void SyncTimer(int slot);
    void StopTimer(int slot);
    bool CheckConsole(int slot);
    bool Read(int slot, WatchReading& into);
    void ReadFailed(int slot);
    void MarkChange(int slot);
    void StopIfChanged(int slot);
    void Message(const char* text);

    CLink& link_;
    Shell& shell_;
    WatchHost& host_;
    WatchSlotTable slots_{};
    std::array<WatchWindow, kWatchSlotCount> windows_{};
    bool running_ = false;
    int commandDepth_ = 0;
    bool messageShown_ = false;
};

}  // namespace tavik
