#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "debug/break_flags.h"
#include "link/link.h"

namespace tavik {

// The wait dialog polls the link this often.
inline constexpr std::uint32_t kBreakPollMs = 10;

inline constexpr const char* kBreakCaption = "Break Point";
inline constexpr const char* kFreeRunCaption = "Tavik";
inline constexpr const char* kFreeRunText = "\n  PSX Running...";

enum class PollResult { Waiting, Hit };

// What the breakpoint wait dialog does, without the dialog: arm and let the
// game run, poll the data port for the cartridge's 'd', take the hit (and,
// for a conditional break, decide whether it counts), and end by OK or
// Cancel. The dialog drives it from its 10 ms timer; tests and the tool drive
// it from a loop (WaitHeadless).
//
// A free run (breakAddress kNoAddress) shows its text and, polled, only
// looks at the data port: the caller has let the game run and stops it when
// the wait ends.
class BreakWait {
  public:
    BreakWait(CLink& link, PsxAddress breakAddress, bool conditionalRun);

    bool freeRun() const { return breakAddress_ == kNoAddress; }
    PsxAddress breakAddress() const { return breakAddress_; }
    bool conditionalRun() const { return conditional_; }
    bool waiting() const { return waiting_; }
    int phase() const { return phase_; }
    const char* caption() const { return freeRun() ? kFreeRunCaption : kBreakCaption; }
    const std::string& text() const { return text_; }

    // Breakpoint run: keeps the user's flags, arms (a conditional break starts
    // as a write break), lets the game run. Nothing for a free run. False,
    // the flags back and the game left where it is, when the console refuses
    // the breakpoint (a debugger stub without that kind of point).
    bool Start();

    // One tick of the timer. Hit when a break was taken and counts; its
    // address is then in the link's breakPc and the registers in its regs.
    // A link failure while waiting is not noticed: the user cancels.
    PollResult Poll();

    // The OK path (also Enter): false, and nothing happens, while a
    // breakpoint run still waits. Otherwise the user's flags come back and the
    // breakpoint is disarmed, so no later run of the game stops at it unseen.
    bool Accept();

    // The Cancel path: the user's flags come back and, when the cartridge
    // answers, the breakpoint is cleared. The console stays frozen.
    void Cancel();

    // Told when a breakpoint run's game stops for good: the hit taken (by
    // Poll) or the wait cancelled. A dialog's loop goes on running other
    // windows' timers before the waiter returns, so whoever holds the console
    // must hold it from here on, or one of them lets the game run off.
    std::function<void()> onStopped;

  private:
    // The conditional break: a write break on the watched address, then an
    // execute break after the writing instruction, until a store leaves a
    // value inside the limits. True when this hit is the one.
    bool CheckCondition();
    void Rearm(const BreakFlags& flags, PsxAddress address, int nextPhase);
    void ComposeText();

    CLink& link_;
    PsxAddress breakAddress_;
    bool conditional_;
    bool waiting_ = false;
    bool hit_ = false;
    int phase_ = 1;
    BreakFlags saved_;
    std::string text_;
};

}  // namespace tavik
