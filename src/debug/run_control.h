#pragma once

#include <functional>

#include "debug/break_waiter.h"
#include "debug/return_stack.h"
#include "link/link.h"
#include "platform/shell.h"

namespace tavik {

// Where a run stands, for the observe windows that follow it.
enum class RunPhase {
    Starting,  // just before the run lets the game go
    Ended,     // the game frozen again: at a hit, or stopped by the user
};

// What a run asks of the window it runs from. Every hook may be empty.
struct RunHooks {
    // holdsPsx: false for the duration of a run, true again from the moment
    // its game stops (the hit taken, the wait given up, the free run ended).
    std::function<void(bool holds)> holdPsx;
    // Pending edits go to the console before a run.
    std::function<void(bool showErrors)> flushCache;
    // The view reads the console afresh after a run.
    std::function<void()> reloadCache;
    std::function<void()> repaint;
    std::function<void(RunPhase phase)> notifyObserve;
    // A hit was taken (Caetla cartridges, whose registers came with it): the
    // registers window shows them.
    std::function<void()> hitTaken;
    // The cursor goes to the hit, in Disassembly.
    std::function<void(PsxAddress pc)> showHit;
};

// The memory editor's run commands without the window: free run, run to a
// breakpoint, step into and over, run to return with its stack. The window
// comes in through the hooks and the waiter, so the tool and the tests run
// the same code headless.
class RunControl {
  public:
    static constexpr PsxAddress kInitialRunTarget = 0x000000B0;

    RunControl(CLink& link, Shell& shell, BreakWaiter& waiter)
        : link_(link), shell_(shell), waiter_(&waiter) {}
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Runs until a breakpoint at `address` hits (with the link's flags and
    // masks; conditional when asked and the link's setting is on). The hit
    // address, or kNoAddress when nothing ran or the user cancelled.
    PsxAddress RunToBreakpoint(PsxAddress address, bool conditionalRequested);
    // RunToBreakpoint on execution only; the user's flags come back after.
    PsxAddress RunToAddress(PsxAddress address);
    // Lets the game run until the user stops it, then freezes it again.
    void RunPsx();
    // From the last hit: one instruction, into a call or over it.
    PsxAddress StepInto() { return Step(true); }
    PsxAddress StepOver() { return Step(false); }
    // Runs to the newest return address Step Into left on the stack.
    PsxAddress RunToReturn() { return RunToAddress(returns_->Pop()); }

    ReturnStack& returnStack() { return *returns_; }
    const ReturnStack& returnStack() const { return *returns_; }
    // Steps push and pop on `stack` from now on (a tool call keeps one for
    // all its commands); it must outlive the RunControl's use of it.
    void UseReturnStack(ReturnStack& stack) { returns_ = &stack; }

    RunHooks hooks;
    // The address "Run Till HBP" runs to; F9 and a double click set it.
    PsxAddress lastRunTarget = kInitialRunTarget;

  private:
    PsxAddress Step(bool into);
    void Hold(bool holds);
    void Notify(RunPhase phase);
    void Reload();

    CLink& link_;
    Shell& shell_;
    BreakWaiter* waiter_;
    ReturnStack ownReturns_;
    ReturnStack* returns_ = &ownReturns_;
};

}  // namespace tavik
